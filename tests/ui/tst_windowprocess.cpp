// The main window in a real process of its own (hurmila_window_child): a session that
// ends with a real signal saves the session's couples and exits with 0, whatever the
// window is doing; a settings file that could not be read at start is not replaced at
// the close, even once it can be read. Also the desktop session's request to save,
// on the window in this process.
#include "form1testing.h"

#include "storage/filelock.h"
#include "storage/settings.h"
#include "storage/textfile.h"
#include "support/childprocess.h"
#include "support/filebytes.h"
#include "ui/application/sessionend.h"
#include "ui/couples/coupleswindow.h"
#include "ui/mainwindow/savewait.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/texteditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSessionManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <grp.h>
#include <signal.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Timeout = 60000;

// The archive lines of a settings file.
QStringList ArchiveLines(const QString &path)
{
    return SplitLines(ParseSettingsBytes(FileBytes(path)).record.archive99Text);
}

// The child program as a user can start it: the build's own, or, for another user
// than the test's, a copy in a folder everybody may enter (the build may lie under a
// home folder only its owner may enter). The program needs no file of the build.
QString ChildProgram(bool otherUser)
{
    if (!otherUser)
        return QStringLiteral(HURMILA_WINDOW_CHILD);
    static QTemporaryDir folder(FolderForChildTemplate());
    QString copy = folder.filePath(u"hurmila_window_child"_s);
    if (!QFile::exists(copy)) {
        QFile::copy(QStringLiteral(HURMILA_WINDOW_CHILD), copy);
        const auto readRun = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner | QFile::ExeGroup
            | QFile::ExeOther;
        QFile::setPermissions(copy, readRun | QFile::WriteOwner);
        QFile::setPermissions(folder.path(), readRun | QFile::WriteOwner);
    }
    return copy;
}

// The window's process, its output read line by line.
class WindowProcess
{
public:
    // Starts the child in `folder`; as an ordinary user when the tests run as root
    // and `unprivileged` is set; with SIGHUP ignored, as nohup starts it, when
    // `ignoringHangUp` is set.
    bool start(const QString &folder, const QStringList &arguments, bool unprivileged = false,
               bool ignoringHangUp = false)
    {
        m_process.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, folder);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const bool otherUser = ChildRunsAsOtherUser({std::nullopt, unprivileged});
        m_process.setChildProcessModifier([otherUser, ignoringHangUp] {
            if (ignoringHangUp)
                ::signal(SIGHUP, SIG_IGN);
            if (otherUser && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
        });
        m_process.start(ChildProgram(otherUser), arguments);
        return m_process.waitForStarted(Timeout);
    }

    // Reads until a line that begins with `line`; false when the process ends first.
    bool waitFor(const QString &line)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QString read = QString::fromUtf8(m_process.readLine()).trimmed();
                m_lines << read;
                if (read.startsWith(line))
                    return true;
            }
            if (waited.elapsed() > Timeout || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(200);
        }
    }

    void send(const QByteArray &command) { m_process.write(command + '\n'); }
    bool signal(int number) { return ::kill(pid_t(m_process.processId()), number) == 0; }

    // Waits for the end; true when the process exited by itself with 0.
    bool exitedWithZero()
    {
        if (!m_process.waitForFinished(Timeout))
            return false;
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    QStringList lines() const { return m_lines; }
    ~WindowProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

// Takes the files the editor's start is given, so that no editor starts.
class UrlSink : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &) {}
};

} // namespace

class TestWindowProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterFontSubstitutes();
        SetEditorStartHook([this](const QString &, const QStringList &arguments) {
            m_urls.open(QUrl::fromLocalFile(arguments.value(0)));
            return true;
        });
    }
    void cleanupTestCase() { SetEditorStartHook(nullptr); }

    void sessionEndSaves_data();
    void sessionEndSaves();
    void ignoredHangUpStaysIgnored();
    void windowsEndTogether_data();
    void windowsEndTogether();
    void unreadableAtStartIsNeverReplaced();
    void commitDataSaves_data();
    void commitDataSaves();
    void endedWindowKeepsItsCouples_data();
    void endedWindowKeepsItsCouples();
    void heldLockIsNeverGivenUp();
    void commitDataWhileTheSaveWaits();
    void sessionEndWaitsWithTheBoxShown_data();
    void sessionEndWaitsWithTheBoxShown();
    void noJournalNoSilentLoss_data();
    void noJournalNoSilentLoss();
    void removalKeptBesideAnotherWindow();

private:
    UrlSink m_urls;
};

void TestWindowProcess::sessionEndSaves_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("situation");

    QTest::newRow("SIGTERM") << SIGTERM << u"idle"_s;
    QTest::newRow("SIGHUP") << SIGHUP << u"idle"_s;
    QTest::newRow("SIGINT") << SIGINT << u"idle"_s;
    QTest::newRow("SIGTERM during a run") << SIGTERM << u"run"_s;
    QTest::newRow("SIGHUP during a run") << SIGHUP << u"run"_s;
    QTest::newRow("SIGTERM with a message box open") << SIGTERM << u"box"_s;
    QTest::newRow("SIGTERM with the 99% window open") << SIGTERM << u"form2"_s;
    QTest::newRow("SIGINT while the greeting asks") << SIGINT << u"greeting"_s;
}

// A window with a new 99% couple ends with the session: the couple is saved beside
// what the file held, the switch is kept, and the process exits with 0. A run in
// progress is aborted first and has ended by the save; boxes nobody will answer
// close; a 99%-couples window does not keep the program running.
void TestWindowProcess::sessionEndSaves()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, situation);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const bool greeting = situation == u"greeting";
    QVERIFY(WriteBytes(path, greeting ? "1,\"a + b\r\n\"\r\n" : "0,\"a + b\r\n\"\r\n"));

    WindowProcess window;
    const bool realBoxes = situation == u"box" || greeting;
    QVERIFY(window.start(dir.path(), realBoxes ? QStringList{u"--real-boxes"_s} : QStringList{}));
    QVERIFY2(window.waitFor(greeting ? u"asking"_s : u"ready"_s), qPrintable(window.lines().join(u'|')));
    if (situation == u"run") {
        window.send("longrun");
        QVERIFY(window.waitFor(u"running"_s));
    } else if (!greeting) {
        window.send("couple");
        QVERIFY(window.waitFor(u"ran"_s));
    }
    if (situation == u"box") {
        window.send("box");
        QVERIFY(window.waitFor(u"box"_s));
    } else if (situation == u"form2") {
        window.send("form2");
        QVERIFY(window.waitFor(u"form2"_s));
    }

    QVERIFY(window.signal(signalNumber));
    QVERIFY2(window.exitedWithZero(), qPrintable(window.lines().join(u'|')));

    const QStringList unloads = window.lines().filter(u"unloaded"_s);
    QCOMPARE(unloads.size(), 1);
    QVERIFY2(unloads.first().endsWith(u" 0"_s), qPrintable(unloads.first())); // no run in progress
    const ParsedSettings saved = ParseSettingsBytes(FileBytes(path));
    QVERIFY(saved.wellFormed);
    QCOMPARE(saved.record.greetingEnabled, qint16(greeting ? 1 : 0));
    const QStringList lines = SplitLines(saved.record.archive99Text);
    QCOMPARE(lines.value(0), u"a + b"_s);
    if (greeting) {
        QCOMPARE(lines.size(), 1);
    } else {
        QCOMPARE(lines.value(1), u"Ville + Kalle"_s);
        QCOMPARE(lines.count(u"Ville + Kalle"_s), 1);
    }
    if (situation == u"run") {
        // Aborted: fewer pairs than the run's 999 x 999.
        const int pairs = unloads.first().section(u' ', 1, 1).toInt();
        QVERIFY2(pairs > 0 && pairs < 999 * 999, qPrintable(unloads.first()));
    }
}

// Started with SIGHUP ignored (nohup), the window outlives its terminal: SIGHUP
// changes nothing, and the window goes on taking commands until it is closed.
void TestWindowProcess::ignoredHangUpStaysIgnored()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QVERIFY(WriteBytes(path, "0,\"a + b\r\n\"\r\n"));
    WindowProcess window;
    QVERIFY(window.start(dir.path(), {}, false, true));
    QVERIFY(window.waitFor(u"ready"_s));
    QVERIFY(window.signal(SIGHUP));
    // The signal was there before these commands: had it been taken, the window
    // would have closed before the second one.
    window.send("couple");
    QVERIFY(window.waitFor(u"ran"_s));
    window.send("couple");
    QVERIFY2(window.waitFor(u"ran"_s), qPrintable(window.lines().join(u'|')));
    QVERIFY(window.lines().filter(u"unloaded"_s).isEmpty());
    window.send("quit");
    QVERIFY(window.exitedWithZero());
    QCOMPARE(ArchiveLines(path), (QStringList{u"a + b"_s, u"Ville + Kalle"_s}));
}

void TestWindowProcess::windowsEndTogether_data()
{
    QTest::addColumn<bool>("lockFile");
    QTest::newRow("lock file") << true;
    QTest::newRow("no lock file, the settings file's own lock") << false;
}

// A logout ends every window at once: two windows in one folder, each with a couple
// of its own and a large archive, so that their saves meet, get SIGTERM together, in
// a folder that takes the lock file and in one that refuses every new file (where
// the windows run as an ordinary user). Both couples are kept, every round.
void TestWindowProcess::windowsEndTogether()
{
    QFETCH(bool, lockFile);
    QTemporaryDir dir(FolderForChildTemplate());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QString archive;
    for (int i = 1; i <= 250000; ++i) // about 5 MB
        archive += u"Vanha%1 + Pari\r\n"_s.arg(i);
    const QByteArray initial = FormatSettingsBytes({0, archive});
    QVERIFY(WriteBytes(path, initial));
    OpenFolderToChild(dir.path(), lockFile);

    constexpr int Rounds = 3;
    for (int round = 1; round <= Rounds; ++round) {
        QVERIFY(WriteBytes(path, initial));
        WindowProcess first;
        WindowProcess second;
        QVERIFY(first.start(dir.path(), {}, true) && second.start(dir.path(), {}, true));
        QVERIFY(first.waitFor(u"ready"_s) && second.waitFor(u"ready"_s));
        // Kalle + Ville is 99 as well.
        first.send("couple Ville Kalle");
        second.send("couple Kalle Ville");
        QVERIFY(first.waitFor(u"ran"_s) && second.waitFor(u"ran"_s));
        QVERIFY(first.signal(SIGTERM) && second.signal(SIGTERM));
        QVERIFY2(first.exitedWithZero(), qPrintable(first.lines().join(u'|')));
        QVERIFY2(second.exitedWithZero(), qPrintable(second.lines().join(u'|')));

        const ParsedSettings saved = ParseSettingsBytes(FileBytes(path));
        QVERIFY(saved.wellFormed);
        const QStringList lines = SplitLines(saved.record.archive99Text);
        QCOMPARE(lines.size(), 250000 + 2);
        QCOMPARE(lines.mid(250000).count(u"Ville + Kalle"_s), 1);
        QCOMPARE(lines.mid(250000).count(u"Kalle + Ville"_s), 1);
        QVERIFY(!QFile::exists(dir.filePath(u"hurmila.ini.bak"_s)));
    }
    CloseFolder(dir.path());
}

// The load-time refusal through the real window, run as an ordinary user: a settings
// file that could not be read at start but can be read and written by the close is
// not replaced (the window never saw what it holds), and the message says so.
void TestWindowProcess::unreadableAtStartIsNeverReplaced()
{
    QTemporaryDir dir(FolderForChildTemplate());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray stored("0,\"a + b\r\nc + d\r\n\"\r\n");
    QVERIFY(WriteBytes(path, stored));
    OpenFolderToChild(dir.path(), true);
    const auto writeOnly = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto readWrite = writeOnly | QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(path, writeOnly));

    WindowProcess window;
    QVERIFY(window.start(dir.path(), {}, true));
    QVERIFY2(window.waitFor(u"ready"_s), qPrintable(window.lines().join(u'|')));
    // Loaded as a missing file is: the greeting was asked for.
    QVERIFY(!window.lines().filter(u"asking"_s).isEmpty());
    QVERIFY(QFile::setPermissions(path, readWrite));
    window.send("quit");
    const bool exited = window.exitedWithZero();
    CloseFolder(dir.path());
    QVERIFY2(exited, qPrintable(window.lines().join(u'|')));

    QCOMPARE(window.lines().filter(u"message"_s),
             QStringList{u"message Asetuksia ei voitu tallentaa tiedostoon 'hurmila.ini'."_s});
    QCOMPARE(FileBytes(path), stored);
    QVERIFY(!QFile::exists(dir.filePath(u"hurmila.ini.bak"_s)));
}

void TestWindowProcess::commitDataSaves_data()
{
    QTest::addColumn<bool>("duringRun");
    QTest::newRow("idle") << false;
    QTest::newRow("during a run") << true;
}

// The desktop session's request to save (Windows' end of session comes the same
// way): the couples are on disk when the request returns, also while a run is in
// progress, and the window closes as "&Pois" closes it.
void TestWindowProcess::commitDataSaves()
{
    QFETCH(bool, duringRun);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QVERIFY(WriteBytes(path, "0,\"a + b\r\n\"\r\n"));
    auto *manager = qApp->findChild<QSessionManager *>();
    QVERIFY(manager);
    QStringList messages;
    SetMessageBoxHook([&](const QString &text, QWidget *) { messages << text; });
    const auto noHook = qScopeGuard([] { SetMessageBoxHook({}); });

    MainWindow window;
    const SessionEnd sessionEnd(window);
    window.Load();
    QVERIFY(Form1Testing::ShowAndWait(window));
    QSignalSpy unloaded(&window, &MainWindow::unloaded);
    const Form1Controls &c = window.controls();
    c.Option2->click();

    QStringList onDiskAtRequest;
    bool runningAtRequest = false;
    const auto request = [&] {
        emit qApp->commitDataRequest(*manager);
        onDiskAtRequest = ArchiveLines(path);
        runningAtRequest = window.runInProgress();
    };
    if (duringRun) {
        c.laatikko1->setPlainText(u"Ville"_s + u"\nA"_s.repeated(998));
        c.laatikko2->setPlainText(u"Kalle"_s + u"\nB"_s.repeated(998));
        QTimer during;
        during.setInterval(0);
        connect(&during, &QTimer::timeout, &window, [&] {
            if (window.state().archive99Text.contains(u"Ville + Kalle"_s)) {
                during.stop();
                request();
            }
        });
        during.start();
        QTest::mouseClick(c.Command1, Qt::LeftButton); // returns when the run has ended
    } else {
        c.laatikko1->setPlainText(u"Ville"_s);
        c.laatikko2->setPlainText(u"Kalle"_s);
        QTest::mouseClick(c.Command1, Qt::LeftButton);
        request();
    }

    QCOMPARE(onDiskAtRequest, (QStringList{u"a + b"_s, u"Ville + Kalle"_s}));
    QCOMPARE(runningAtRequest, duringRun);
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.runInProgress());
    QCOMPARE(ArchiveLines(path), (QStringList{u"a + b"_s, u"Ville + Kalle"_s}));
    QVERIFY(sessionEnd.ending());
    // An aborted run of many pairs may have gone to the results file; nothing else.
    messages.removeAll(u"Tulosista tallennettu nimellä 'tulokset.txt'"_s);
    QCOMPARE(messages, QStringList{});
}

// The other window's lock, as a save holds it: on the lock file and on the settings
// file itself.
struct HeldSettingsLock
{
    FileLock lockFile;
    FileLock settingsFile;

    bool take(const QDir &folder)
    {
        return lockFile.tryLock(folder.filePath(u"hurmila.ini.lock"_s), FileLock::Open::LockFile)
            == FileLock::Attempt::Locked
            && settingsFile.tryLock(folder.filePath(u"hurmila.ini"_s), FileLock::Open::File)
            == FileLock::Attempt::Locked;
    }
    void letGo()
    {
        settingsFile.unlock();
        lockFile.unlockAndRemove();
    }
};

QStringList Journals(const QString &folder)
{
    return QDir(folder).entryList({u"hurmila.ini.*.journal"_s}, QDir::Files | QDir::Hidden);
}

void TestWindowProcess::endedWindowKeepsItsCouples_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("killed after a run") << u"idle"_s;
    QTest::newRow("killed during a run") << u"run"_s;
    QTest::newRow("killed while its save waits for the lock") << u"waiting"_s;
    QTest::newRow("ended without a close, as when its display goes away") << u"exit"_s;
    QTest::newRow("killed under the run's closing box, found at the last pair") << u"lastpair"_s;
    QTest::newRow("killed under the box of the pair that found the ranking full") << u"fullrun"_s;
}

// A window that ends without saving (killed by the system or a user, its session
// ending while the save waits, its display gone) keeps every couple it found: the
// next window shows them and saves them, and no journal is left.
void TestWindowProcess::endedWindowKeepsItsCouples()
{
    QFETCH(QString, when);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray stored("0,\"a + b\r\n\"\r\n");
    QVERIFY(WriteBytes(path, stored));
    {
        // The run's closing box is real: it waits for an answer nobody gives.
        const bool underBox = when == u"lastpair" || when == u"fullrun";
        WindowProcess window;
        QVERIFY(window.start(dir.path(), underBox ? QStringList{u"--real-boxes"_s} : QStringList{}));
        QVERIFY(window.waitFor(u"ready"_s));
        HeldSettingsLock other;
        if (when == u"run") {
            window.send("longrun");
            QVERIFY(window.waitFor(u"running"_s));
        } else if (underBox) {
            window.send(when.toLatin1());
            QVERIFY(window.waitFor(u"asking"_s));
        } else {
            window.send("couple");
            QVERIFY(window.waitFor(u"ran"_s));
        }
        if (when == u"waiting") {
            QVERIFY(other.take(QDir(dir.path())));
            QVERIFY(window.signal(SIGTERM));
            QVERIFY(window.waitFor(u"asking"_s)); // the box that says another window saves
        }
        if (when == u"exit")
            window.send("exit");
        else
            QVERIFY(window.signal(SIGKILL));
        QVERIFY(!window.exitedWithZero());
        QVERIFY(window.lines().filter(u"unloaded"_s).isEmpty());
    }
    QCOMPARE(FileBytes(path), stored);
    QCOMPARE(Journals(dir.path()).size(), 1);

    WindowProcess next;
    QVERIFY(next.start(dir.path(), {}));
    QVERIFY(next.waitFor(u"ready"_s));
    next.send("quit");
    QVERIFY2(next.exitedWithZero(), qPrintable(next.lines().join(u'|')));
    QCOMPARE(ArchiveLines(path), (QStringList{u"a + b"_s, u"Ville + Kalle"_s}));
    QCOMPARE(Journals(dir.path()), QStringList{});
}

// A window whose save finds the lock held waits as long as it is held, however long
// (the holder lives: a window stopped mid-save by a debugger or a suspended machine),
// and never writes without it: once the holder has written its own merge and let go,
// the window saves, and both windows' couples are kept.
void TestWindowProcess::heldLockIsNeverGivenUp()
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QVERIFY(WriteBytes(path, "0,\"a + b\r\n\"\r\n"));
    WindowProcess window;
    QVERIFY(window.start(dir.path(), {}));
    QVERIFY(window.waitFor(u"ready"_s));
    window.send("couple");
    QVERIFY(window.waitFor(u"ran"_s));

    HeldSettingsLock other;
    QVERIFY(other.take(folder));
    QVERIFY(window.signal(SIGTERM));
    QVERIFY(window.waitFor(u"asking"_s));
    // Longer than any wait a save could be given before going ahead on its own.
    QTest::qWait(11000);
    QCOMPARE(FileBytes(path), QByteArray("0,\"a + b\r\n\"\r\n"));
    QVERIFY(WriteBytes(path, "0,\"a + b\r\nx + y\r\n\"\r\n")); // the other window's save
    other.letGo();

    QVERIFY2(window.exitedWithZero(), qPrintable(window.lines().join(u'|')));
    QCOMPARE(ArchiveLines(path), (QStringList{u"a + b"_s, u"x + y"_s, u"Ville + Kalle"_s}));
    QCOMPARE(Journals(dir.path()), QStringList{});
}

// The desktop's request to save comes while the close's save waits for a held lock,
// its box shown: the request is answered only once the settings are on disk (the
// other window lets go meanwhile), and from then on the box can no longer give the
// save up.
void TestWindowProcess::commitDataWhileTheSaveWaits()
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QVERIFY(WriteBytes(path, "0,\"a + b\r\n\"\r\n"));
    auto *manager = qApp->findChild<QSessionManager *>();
    QVERIFY(manager);
    QStringList messages;
    SetMessageBoxHook([&](const QString &text, QWidget *) { messages << text; });
    const auto noHook = qScopeGuard([] { SetMessageBoxHook({}); });

    MainWindow window;
    const SessionEnd sessionEnd(window);
    window.Load();
    QVERIFY(Form1Testing::ShowAndWait(window));
    window.state().archive99Text += u"c + d\r\n"_s;
    HeldSettingsLock other;
    QVERIFY(other.take(QDir(dir.path())));

    QStringList onDiskAtAnswer;
    QString boxText;
    bool boxButton = true;
    QTimer request;
    request.setInterval(50);
    connect(&request, &QTimer::timeout, &window, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != SaveWait::BoxName)
            return;
        request.stop();
        QTimer::singleShot(500, &window, [&] { other.letGo(); });
        emit qApp->commitDataRequest(*manager);
        onDiskAtAnswer = ArchiveLines(path);
        boxText = box->text();
        boxButton = box->button(QMessageBox::Cancel)->isVisible();
        box->reject(); // as a window manager closes it: the save is not given up
    });
    request.start();
    window.close();

    QCOMPARE(onDiskAtAnswer, (QStringList{u"a + b"_s, u"c + d"_s}));
    QCOMPARE(boxText, SaveWait::endingNoticeText());
    QVERIFY(!boxButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(ArchiveLines(path), (QStringList{u"a + b"_s, u"c + d"_s}));
    QCOMPARE(messages, QStringList{});
}

void TestWindowProcess::sessionEndWaitsWithTheBoxShown_data()
{
    QTest::addColumn<bool>("boxShown");
    QTest::addColumn<bool>("closeBoxAgain");
    QTest::newRow("SIGTERM before the box that says another window saves") << false << false;
    QTest::newRow("SIGTERM once that box is shown") << true << false;
    QTest::newRow("the close box again once that box is shown") << true << true;
}

// A couple found and one removed in the 99% window, which is then closed, and the main
// window closed by its close box: the save waits for a held lock. The session ends,
// before the box or once it is shown, or the user clicks the close box again: the
// window goes on waiting, and once the lock is free it saves both the removal and the
// couple.
void TestWindowProcess::sessionEndWaitsWithTheBoxShown()
{
    QFETCH(bool, boxShown);
    QFETCH(bool, closeBoxAgain);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray stored("0,\"a + b\r\nc + d\r\n\"\r\n");
    QVERIFY(WriteBytes(path, stored));
    WindowProcess window;
    QVERIFY(window.start(dir.path(), {}));
    QVERIFY(window.waitFor(u"ready"_s));
    window.send("couple");
    QVERIFY(window.waitFor(u"ran"_s));
    window.send("remove");
    QVERIFY(window.waitFor(u"removed"_s));
    window.send("closeform2");
    QVERIFY(window.waitFor(u"closed"_s));

    HeldSettingsLock other;
    QVERIFY(other.take(QDir(dir.path())));
    window.send("wmclose");
    if (boxShown)
        QVERIFY(window.waitFor(u"asking"_s));
    if (closeBoxAgain)
        window.send("wmclose");
    else
        QVERIFY(window.signal(SIGTERM));
    QTest::qWait(1500);
    QVERIFY2(window.lines().filter(u"unloaded"_s).isEmpty(), qPrintable(window.lines().join(u'|')));
    QCOMPARE(FileBytes(path), stored);
    other.letGo();

    QVERIFY2(window.exitedWithZero(), qPrintable(window.lines().join(u'|')));
    QVERIFY2(!window.lines().filter(u"unloaded"_s).isEmpty(), qPrintable(window.lines().join(u'|')));
    QCOMPARE(ArchiveLines(path), (QStringList{u"c + d"_s, u"Ville + Kalle"_s}));
    QCOMPARE(Journals(dir.path()), QStringList{});
}

void TestWindowProcess::noJournalNoSilentLoss_data()
{
    QTest::addColumn<QString>("close");
    QTest::newRow("the user keeps the window open") << u"keep"_s;
    QTest::newRow("the user closes anyway") << u"close"_s;
    QTest::newRow("the session ends") << u"session"_s;
}

// In a folder that takes no new file, run as an ordinary user, no journal can be made:
// the window says once that new couples live only in its memory. A close whose save
// then fails asks before it loses them: the window stays open when the user says so
// (and a later close saves them), closes when the user says so; an ending session
// closes without waiting for the answer.
void TestWindowProcess::noJournalNoSilentLoss()
{
    QFETCH(QString, close);
    QTemporaryDir dir(FolderForChildTemplate());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray stored("0,\"a + b\r\n\"\r\n");
    QVERIFY(WriteBytes(path, stored));
    OpenFolderToChild(dir.path(), false);
    const auto cleanup = qScopeGuard([&] { CloseFolder(dir.path()); });
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

    WindowProcess window;
    QVERIFY(window.start(dir.path(), {}, true));
    QVERIFY(window.waitFor(u"ready"_s));
    window.send("couple");
    QVERIFY(window.waitFor(u"ran"_s));
    window.send("couple Eero Sulo");
    QVERIFY(window.waitFor(u"ran"_s));
    const QString told = u"message "_s + MainWindow::couplesOnlyInMemoryText();
    QCOMPARE(window.lines().filter(u"message"_s), QStringList{told});

    // The save fails: a file whose owner may not write it is never replaced.
    QVERIFY(QFile::setPermissions(path, readable));
    // The ending session is answered as the user who keeps the window open would.
    window.send(close == u"close" ? "answer yes" : "answer no");
    if (close == u"session")
        QVERIFY(window.signal(SIGTERM));
    else
        window.send("quit");
    QVERIFY2(window.waitFor(u"question Asetuksia ei voitu tallentaa tiedostoon 'hurmila.ini'."_s),
             qPrintable(window.lines().join(u'|')));
    if (close == u"keep") {
        window.send("couple");
        QVERIFY(window.waitFor(u"ran"_s));
        QVERIFY(window.lines().filter(u"unloaded"_s).isEmpty());
        QVERIFY(QFile::setPermissions(path, readable | writable));
        window.send("quit");
    }
    QVERIFY2(window.exitedWithZero(), qPrintable(window.lines().join(u'|')));
    QCOMPARE(window.lines().filter(u"message"_s), QStringList{told});
    if (close == u"keep")
        QCOMPARE(ArchiveLines(path).join(u"|"_s),
                 (QStringList{u"a + b"_s, u"Ville + Kalle"_s, u"Eero + Sulo"_s}).join(u"|"_s));
    else
        QCOMPARE(FileBytes(path), stored);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"hurmila.ini"_s});
}

// Through the real window: with 2 000 couples the user selects couples 3 and 1998 with
// the keys, copies them, and removes them after the question; a second window (a
// process of its own) that loaded before the removal adds a couple and closes after
// the first. The file then holds every couple but the two, and the new one. A later
// session's Ctrl+Z brings nothing back: the undo is the window's.
void TestWindowProcess::removalKeptBesideAnotherWindow()
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QStringList couples;
    for (int i = 1; i <= 2000; ++i)
        couples << u"Pari %1 + Puoliso %1"_s.arg(i);
    QVERIFY(WriteBytes(path, "0,\"" + couples.join(u"\r\n"_s).toLatin1() + "\r\n\"\r\n"));

    WindowProcess second;
    QVERIFY(second.start(dir.path(), {}));
    QVERIFY2(second.waitFor(u"ready"_s), qPrintable(second.lines().join(u'|')));

    QStringList asked;
    SetQuestionBoxHook([&](const QString &text, QWidget *) {
        asked << text;
        return true;
    });
    const auto noHook = qScopeGuard([] { SetQuestionBoxHook({}); });
    {
        MainWindow first;
        first.Load();
        QVERIFY(Form1Testing::ShowAndWait(first));
        first.controls().v_puluset->trigger();
        CouplesWindow *form2 = LoadedCouplesWindow();
        QVERIFY(form2);
        QVERIFY(QTest::qWaitForWindowActive(form2));
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        };
        key(Qt::Key_Tab); // from "&Sulje" to the list
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Up, Qt::ControlModifier);
        key(Qt::Key_Up, Qt::ControlModifier);
        key(Qt::Key_Space, Qt::ControlModifier);
        key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), couples[2] + u'\n' + couples[1997]);
        key(Qt::Key_Delete);
        QCOMPARE(asked, QStringList{u"Poistetaanko 2 paria arkistosta?"_s});
        QCOMPARE(SplitLines(first.state().archive99Text).size(), 1998);
        first.close();
        QCOMPARE(ArchiveLines(path).size(), 1998);
        // The archive as it was before the session's first removal is kept.
        QCOMPARE(ArchiveLines(dir.filePath(u"hurmila.ini.bak"_s)), couples);
        // The main window is gone: what the 99% window removed now could not be
        // saved, so it removes nothing and asks nothing.
        QVERIFY(form2->isVisible());
        QVERIFY(!form2->findChild<QAction *>(u"v_poista"_s)->isEnabled());
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(form2->findChild<ArchiveSurface *>(u"Picture2"_s)->lines().size(), 1998);
        form2->close();
        QTRY_VERIFY(!LoadedCouplesWindow());
    }

    second.send("couple");
    QVERIFY(second.waitFor(u"ran"_s));
    second.send("quit");
    QVERIFY2(second.exitedWithZero(), qPrintable(second.lines().join(u'|')));

    QStringList expected = couples;
    expected.removeAt(1997);
    expected.removeAt(2);
    expected << u"Ville + Kalle"_s;
    QCOMPARE(ArchiveLines(path), expected);

    // A further session: Ctrl+Z in its 99% window restores nothing.
    {
        MainWindow later;
        later.Load();
        QVERIFY(Form1Testing::ShowAndWait(later));
        later.controls().v_puluset->trigger();
        CouplesWindow *form2 = LoadedCouplesWindow();
        QVERIFY(form2 && QTest::qWaitForWindowActive(form2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SplitLines(later.state().archive99Text), expected);
        later.close();
        form2->close();
        QTRY_VERIFY(!LoadedCouplesWindow());
    }
    QCOMPARE(ArchiveLines(path), expected);
    QCOMPARE(asked.size(), 1);
    // The second window removed nothing: one backup only.
    QVERIFY(!QFile::exists(dir.filePath(u"hurmila.ini.bak.1"_s)));
}

QTEST_MAIN(TestWindowProcess)
#include "tst_windowprocess.moc"
