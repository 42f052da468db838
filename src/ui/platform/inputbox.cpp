#include "ui/platform/inputbox.h"

#include "ui/platform/webpage.h"

#include <QInputDialog>
#include <QLineEdit>

#include <utility>

using namespace Qt::StringLiterals;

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
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(QLineEdit::Normal);
    // The buttons as a Finnish system's own input box names them; Qt's Finnish
    // translation would say "Peru".
    box.setOkButtonText(u"OK"_s);
    box.setCancelButtonText(u"Peruuta"_s);
    PrepareEventLoop();
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

InputBoxHook SetInputBoxHook(InputBoxHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}
