#include "ui/platform/messagebox.h"

#include "ui/platform/eventloop.h"

#include <QMessageBox>

#include <utility>

using namespace Qt::StringLiterals;

namespace {
MessageBoxHook &Hook()
{
    static MessageBoxHook hook;
    return hook;
}

QuestionBoxHook &QuestionHook()
{
    static QuestionBoxHook hook;
    return hook;
}

// The program's box: its title, no icon, the text as typed, never as markup (it often
// carries names the user typed).
void SetUp(QMessageBox &box, const QString &text)
{
    box.setWindowTitle(u"HURMILA!"_s);
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}
} // namespace

void ShowMessageBox(const QString &text, QWidget *parent)
{
    if (Hook()) {
        Hook()(text, parent);
        return;
    }
    QMessageBox box(parent);
    SetUp(box, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    PrepareEventLoop();
    box.exec();
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

bool AskYesNo(const QString &text, QWidget *parent)
{
    if (QuestionHook())
        return QuestionHook()(text, parent);
    QMessageBox box(parent);
    SetUp(box, text);
    // The buttons' texts are Qt's own, in Finnish from its translation.
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    PrepareEventLoop();
    return box.exec() == QMessageBox::Yes;
}

QuestionBoxHook SetQuestionBoxHook(QuestionBoxHook hook)
{
    return std::exchange(QuestionHook(), std::move(hook));
}
