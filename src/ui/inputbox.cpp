/*
 * Asks for one line of text, through the hook when one is set, otherwise in Qt's modal dialog.
 */
#include "ui/inputbox.h"

#include "ui/webpage.h"

#include <QInputDialog>
#include <QLineEdit>

#include <utility>

namespace {
InputBoxHook &Hook()
{
    static InputBoxHook hook;
    return hook;
}
} // namespace

QString ShowInputBox(const QString &prompt, const QString &title, QWidget *parent)
{
    if (Hook())
        return Hook()(prompt, title, parent);
    bool accepted = false;
    PrepareEventLoop();
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &accepted);
    // Cancel gives a null string; isEmpty() is also true for an accepted empty text.
    return accepted ? text : QString();
}

InputBoxHook SetInputBoxHook(InputBoxHook hook)
{
    // Hands back the previous hook so the caller can restore it.
    return std::exchange(Hook(), std::move(hook));
}
