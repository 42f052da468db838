#include "ui/platform/messagebox.h"

#include "ui/platform/appicon.h"
#include "ui/platform/eventloop.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <memory>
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

// The name of the box a window keeps ready.
constexpr QStringView ReadyBoxName = u"hurmilaMessageBox";

// The program's message box: "HURMILA!", no icon, the text as typed, one standard OK
// button, which is the default.
QMessageBox *MakeBox(QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(u"HURMILA!"_s);
    box->setIcon(QMessageBox::NoIcon);
    // The text often carries names the user typed: show it as typed, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

QMessageBox *ReadyBox(QWidget *parent)
{
    return parent ? parent->findChild<QMessageBox *>(ReadyBoxName.toString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// A dialog's window that has been the focus window keeps the application's
// connection to its focus changes after it hides (Qt connects it again at every
// activation, and lets go of one only when another window takes the focus), so a box
// shown again and again would gain a receiver a show, each called at every focus
// change in it: the ten-thousandth message would take milliseconds to come up. The
// hidden box is no focus window; the application connects again when it is one.
void ForgetFocusConnections(QMessageBox *box)
{
    QWindow *window = box->windowHandle();
    if (window && !box->isVisible() && QGuiApplication::focusWindow() != window)
        QObject::disconnect(window, &QWindow::focusObjectChanged, qApp, nullptr);
}

// Shows a question and waits for its answer; the asking window is active again after.
int ExecQuestion(QMessageBox &box, QWidget *parent)
{
    const QPointer<QWidget> asker(parent);
    UseHurmilaIcon(); // a box may come before the main window's first frame
    PrepareEventLoop();
    const int result = box.exec();
    ActivateAsker(asker);
    return result;
}

} // namespace

void PrepareMessageBox(QWidget *parent)
{
#ifdef Q_OS_WASM
    // A page keeps sending the keys to a box that was shown and hidden again, not to
    // the window activated after it: there every message has a box of its own.
    Q_UNUSED(parent);
#else
    if (!parent || ReadyBox(parent))
        return;
    QMessageBox *box = MakeBox(parent);
    box->setObjectName(ReadyBoxName.toString());
    // Its style and its button's icon are made now, not when it shows. Its window is
    // made when it first shows and kept from then on: a hidden modal box's window made
    // ahead of its first show changes where the pointer's moves go on the offscreen
    // platform, so it is not made before it is wanted.
    box->ensurePolished();
#endif
}

void ShowMessageBox(const QString &text, QWidget *parent)
{
    if (Hook()) {
        Hook()(text, parent);
        return;
    }
    // The window's ready box, unless it is showing already (a message from inside
    // another's loop): then a box of its own, gone when it closes.
    QMessageBox *box = ReadyBox(parent);
    std::unique_ptr<QMessageBox> own;
    if (!box || box->isVisible()) {
        own.reset(MakeBox(parent));
        box = own.get();
    }
    box->setText(text);
    const QPointer<QWidget> asker(parent);
    UseHurmilaIcon(); // a box may come before the main window's first frame
    PrepareEventLoop();
    box->exec();
    if (!own)
        ForgetFocusConnections(box);
    ActivateAsker(asker);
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
    return ExecQuestion(box, parent) == QMessageBox::Yes;
}

bool AskChoice(const QString &text, const QString &acceptText, const QString &rejectText, QWidget *parent)
{
    if (QuestionHook())
        return QuestionHook()(text, parent);
    QMessageBox box(parent);
    SetUp(box, text);
    QPushButton *accept = box.addButton(acceptText, QMessageBox::AcceptRole);
    QPushButton *reject = box.addButton(rejectText, QMessageBox::RejectRole);
    box.setDefaultButton(reject);
    box.setEscapeButton(reject);
    ExecQuestion(box, parent);
    return box.clickedButton() == accept;
}

QuestionBoxHook SetQuestionBoxHook(QuestionBoxHook hook)
{
    return std::exchange(QuestionHook(), std::move(hook));
}

void ActivateAsker(QWidget *asker)
{
#ifdef Q_OS_WASM
    // The page gives the activation back itself (WatchWindowsOnPage).
    Q_UNUSED(asker)
#else
    if (!asker)
        return;
    QWidget *window = asker->window();
    if (window->isVisible() && !window->isMinimized())
        window->activateWindow();
#endif
}
