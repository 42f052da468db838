// The real main window in a process of its own, for the tests that end it with a
// real signal or run it as another user. It is set up as the program sets itself up
// (the application, the window, the session's end, the load, the show), except that
// the desktop's file opener is replaced, so that no editor starts, and that message,
// question and input boxes print what they show on standard output and answer at once
// (a question as "answer" last said, yes at first; an input box with Cancel), unless
// the option --real-boxes is given.
//
// Prints "asking" when a box first waits for an answer, "ready" once the window
// shows, and then takes commands on standard input, one a line:
//   couple [A B]  a run of A with B in pairing mode B, Ville with Kalle (99 %) when
//            no names are given; prints "ran"
//   lastpair a run whose last pair, Ville + Kalle, is 99 % and whose results go to
//            tulokset.txt; prints "ran" once the run has ended
//   fullrun  a run of 128 x 256 pairs whose last pair, Ville + Kalle, finds the
//            ranking full; prints "ran" once the run has ended
//   longrun  a run of 999 x 999 names whose first pair is Ville + Kalle; prints
//            "running" once the run has passed that pair
//   box      shows a message box; prints "box" once it is open
//   form2    opens the 99%-couples window; prints "form2"
//   remove   removes the first couple of the archive in the 99%-couples window
//            (opened when it is not), the question answered yes; prints "removed"
//   answer yes|no  how the questions from now on are answered
//   closeform2  closes the 99%-couples window; prints "closed"
//   wmclose  closes the window as its close box does
//   quit     "&Pois"
//   exit     ends the process at once with status 1, no window closed (as Qt does
//            when the display goes away)
// Prints "unloaded <pairs> <running>" when the window unloads (the pairs the last
// run ranked, 1 when a run was still in progress) and "exit <code>" at the end.
#include "ui/application/application.h"
#include "ui/application/sessionend.h"
#include "ui/couples/coupleswindow.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/platform/inputbox.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/texteditor.h"
#include "ui/widgets/archivesurface.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cstdio>
#include <utility>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void Say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Takes the files the editor's start is given, so that no editor starts.
class FileOpener : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { Say(u"editor "_s + url.toLocalFile()); }
};

QString Names(const QString &first, const QString &stem, int count)
{
    QStringList names{first};
    for (int i = 1; i < count; ++i)
        names << stem + QString::number(i);
    return names.join(u'\n');
}

// A pair run of the two lists in pairing mode B, started as a click starts it.
void Run(MainWindow &window, const QString &groupA, const QString &groupB)
{
    const Form1Controls &c = window.controls();
    c.Option2->click();
    c.laatikko1->setPlainText(groupA);
    c.laatikko2->setPlainText(groupB);
    c.Command1->click();
}

} // namespace

int main(int argc, char *argv[])
{
    const auto app = MakeApplication(argc, argv);
    const bool realBoxes = QCoreApplication::arguments().contains(u"--real-boxes"_s);
    FileOpener opener;
    bool answerYes = true;
    SetEditorStartHook([&opener](const QString &, const QStringList &arguments) {
        opener.open(QUrl::fromLocalFile(QFileInfo(arguments.value(0)).absoluteFilePath()));
        return true;
    });
    if (!realBoxes) {
        SetMessageBoxHook([](const QString &text, QWidget *) { Say(u"message "_s + text); });
        SetQuestionBoxHook([&answerYes](const QString &text, QWidget *) {
            Say(u"question "_s + text);
            return answerYes;
        });
        SetInputBoxHook([](const QString &prompt, const QString &, QWidget *) {
            Say(u"asking "_s + prompt);
            return QString();
        });
    }
    QTimer asking;
    asking.setInterval(5);
    QObject::connect(&asking, &QTimer::timeout, [&asking] {
        if (QApplication::activeModalWidget()) {
            Say(u"asking"_s);
            asking.stop();
        }
    });
    asking.start();

    MainWindow window;
    const SessionEnd sessionEnd(window);
    QObject::connect(&window, &MainWindow::unloaded, [&window] {
        Say(u"unloaded %1 %2"_s.arg(window.state().pairCount).arg(int(window.runInProgress())));
    });

    QTimer running;
    running.setInterval(0);
    QObject::connect(&running, &QTimer::timeout, [&] {
        if (window.runInProgress() && window.state().archive99Text.contains(u"Ville + Kalle"_s)) {
            Say(u"running"_s);
            running.stop();
        }
    });

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            commands.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            const QList<QByteArray> words = command.split(' ');
            if (words.first() == "couple") {
                const bool named = words.size() == 3;
                Run(window, named ? QString::fromUtf8(words[1]) : u"Ville"_s,
                    named ? QString::fromUtf8(words[2]) : u"Kalle"_s);
                Say(u"ran"_s);
            } else if (command == "lastpair" || command == "fullrun") {
                const bool full = command == "fullrun";
                // Names are given last: Ville + Kalle is the run's last pair.
                auto last = [](const QString &stem, int count, const QString &name) {
                    QStringList names;
                    for (int i = 1; i < count; ++i)
                        names << stem + QString::number(i);
                    return (names << name).join(u'\n');
                };
                Run(window, last(u"a"_s, full ? 128 : 80, u"Ville"_s), last(u"b"_s, full ? 256 : 50, u"Kalle"_s));
                Say(u"ran"_s);
            } else if (command == "longrun") {
                running.start();
                // Run from the event loop, so that the commands go on being read.
                QTimer::singleShot(0, &window, [&window] {
                    Run(window, Names(u"Ville"_s, u"A"_s, 999), Names(u"Kalle"_s, u"B"_s, 999));
                });
            } else if (command == "box") {
                QTimer::singleShot(0, &window, [&window] {
                    QTimer::singleShot(50, &window, [] {
                        if (QApplication::activeModalWidget())
                            Say(u"box"_s);
                    });
                    ShowMessageBox(u"Odota hetki"_s, &window);
                });
            } else if (command == "form2") {
                window.controls().v_puluset->trigger();
                Say(LoadedCouplesWindow() ? u"form2"_s : u"no form2"_s);
            } else if (command == "remove") {
                window.controls().v_puluset->trigger();
                CouplesWindow *form2 = LoadedCouplesWindow();
                if (form2)
                    form2->findChild<ArchiveSurface *>(u"Picture2"_s)->selectRows({0}, 0);
                // The real question box, when boxes are real, answered as a user does.
                QTimer yes;
                QObject::connect(&yes, &QTimer::timeout, [] {
                    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                        box->button(QMessageBox::Yes)->click();
                });
                yes.start(50);
                const bool previous = std::exchange(answerYes, true);
                if (form2)
                    form2->findChild<QAction *>(u"v_poista"_s)->trigger();
                answerYes = previous;
                Say(u"removed"_s);
            } else if (words.first() == "answer" && words.size() == 2) {
                answerYes = words[1] == "yes";
            } else if (command == "wmclose") {
                // As the window manager's close box closes the window: a close event
                // from the window system, not a close the program asks for.
                QTimer::singleShot(0, &window, [&window] {
                    QCloseEvent event;
                    QCoreApplication::sendEvent(window.windowHandle(), &event);
                });
            } else if (command == "closeform2") {
                if (CouplesWindow *form2 = LoadedCouplesWindow())
                    form2->close();
                Say(u"closed"_s);
            } else if (command == "quit") {
                window.controls().v_pois->trigger();
            } else if (command == "exit") {
                // Ends as Qt ends the program when its display goes away: no close.
                std::fflush(stdout);
                ::_exit(1);
            }
        }
    });

    window.Load();
    window.show();
    QTimer::singleShot(0, [] { Say(u"ready"_s); });
    const int code = QApplication::exec();
    SetEditorStartHook(nullptr);
    Say(u"exit %1"_s.arg(code));
    return code;
}

#include "windowchild.moc"
