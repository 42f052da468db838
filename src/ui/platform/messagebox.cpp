#include "ui/platform/messagebox.h"

#include "ui/platform/webpage.h"

#include <QMessageBox>

#include <utility>

using namespace Qt::StringLiterals;

namespace {
MessageBoxHook &Hook()
{
    static MessageBoxHook hook;
    return hook;
}
} // namespace

void ShowMessageBox(const QString &text, QWidget *parent)
{
    if (Hook()) {
        Hook()(text, parent);
        return;
    }
    QMessageBox box(parent);
    box.setWindowTitle(u"HURMILA!"_s);
    box.setIcon(QMessageBox::NoIcon);
    // The text often carries names the user typed: show it as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    PrepareEventLoop();
    box.exec();
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}
