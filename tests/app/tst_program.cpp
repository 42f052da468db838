// The built program started as a process: its command line, and a start with
// --data-folder from a folder of the launcher's choice.
#include "support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Program = QStringLiteral(HURMILA_EXECUTABLE);
// The greeting switched off, so that a start shows the main window at once.
const QByteArray HomeRecord("0,\"Matti + Maija\r\n\"\r\n");

struct Finished
{
    int exitCode = -1;
    QString out;
    QStringList errLines;
};

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void informationWithoutWindowSystem_data();
    void informationWithoutWindowSystem();
    void unknownArgument_data();
    void unknownArgument();
#ifdef Q_OS_LINUX
    void noDisplay();
#endif
    void dataFolderStart_data();
    void dataFolderStart();

private:
    // An environment of the test's own: home, data and runtime folders in m_dir.
    QProcessEnvironment Environment() const;
    // The same without a window system to reach: on Linux the X11 platform and no
    // display (elsewhere as Environment()).
    QProcessEnvironment NoDisplayEnvironment() const;
    Finished Run(const QStringList &arguments, const QProcessEnvironment &environment);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestProgram::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    for (const QString &folder : {u"home"_s, u"start"_s, u"runtime"_s})
        QVERIFY(QDir(m_dir->path()).mkdir(folder));
    QFile::setPermissions(m_dir->filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestProgram::cleanup()
{
    m_dir.reset();
}

QProcessEnvironment TestProgram::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, m_dir->filePath(u"home"_s));
    environment.insert(u"XDG_DATA_HOME"_s, m_dir->filePath(u"xdg"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_dir->filePath(u"runtime"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return environment;
}

QProcessEnvironment TestProgram::NoDisplayEnvironment() const
{
    QProcessEnvironment environment = Environment();
#ifdef Q_OS_LINUX
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
#endif
    return environment;
}

Finished TestProgram::Run(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir->filePath(u"start"_s));
    process.start(Program, arguments);
    Finished finished;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return finished;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        finished.exitCode = process.exitCode();
    // Windows' C runtime writes a line break as CR LF.
    finished.out = QString::fromLocal8Bit(process.readAllStandardOutput()).replace(u"\r\n"_s, u"\n"_s);
    finished.errLines = QString::fromLocal8Bit(process.readAllStandardError())
                            .replace(u"\r\n"_s, u"\n"_s)
                            .split(u'\n', Qt::SkipEmptyParts);
    return finished;
}

void TestProgram::informationWithoutWindowSystem_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("begins");
    const QString version = u"hurmila %1\n"_s.arg(QStringLiteral(HURMILA_VERSION));
    QTest::newRow("--version") << QStringList{u"--version"_s} << version;
    QTest::newRow("-v") << QStringList{u"-v"_s} << version;
    QTest::newRow("--help") << QStringList{u"--help"_s}
                            << u"Käyttö: %1 [valitsimet]\n"_s.arg(QFileInfo(Program).fileName());
    QTest::newRow("-h beside --data-folder") << QStringList{u"--data-folder"_s, u"-h"_s} << u"Käyttö: "_s;
}

// --help and --version answer and end with status 0 before any window system is
// reached: on Linux the test leaves the program none to reach.
void TestProgram::informationWithoutWindowSystem()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, begins);
    const QProcessEnvironment environment = NoDisplayEnvironment();
    const Finished finished = Run(arguments, environment);
    QCOMPARE(finished.exitCode, 0);
    QVERIFY2(finished.out.startsWith(begins), qPrintable(finished.out));
    QCOMPARE(finished.errLines, QStringList());
    if (begins.startsWith(u"Käyttö"_s)) {
        QVERIFY(finished.out.contains(u"--data-folder"_s));
#ifdef Q_OS_LINUX
        QVERIFY(finished.out.contains(m_dir->filePath(u"xdg/hurmila"_s)));
#endif
    }
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"xdg"_s))); // nothing made
}

#ifdef Q_OS_LINUX
// Started with no display to reach: one Finnish line saying what it needs, status 1,
// no abort and no advice to reinstall; nothing made.
void TestProgram::noDisplay()
{
    const Finished finished = Run({}, NoDisplayEnvironment());
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(finished.out, QString());
    QCOMPARE(finished.errLines,
             QStringList{u"hurmila: Hurmila tarvitsee graafisen työpöydän, eikä näyttöön saatu "
                         "yhteyttä. Käynnistä se työpöydältä."_s});
    QVERIFY(QDir(m_dir->filePath(u"start"_s)).isEmpty());
}
#endif

void TestProgram::unknownArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("--bogus") << QStringList{u"--bogus"_s} << u"'--bogus'"_s;
    QTest::newRow("a file name") << QStringList{u"nimet.txt"_s} << u"'nimet.txt'"_s;
    QTest::newRow("after --data-folder") << QStringList{u"--data-folder"_s, u"-x"_s} << u"'-x'"_s;
    QTest::newRow("beside Qt's own option")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"--bogus"_s} << u"'--bogus'"_s;
    QTest::newRow("after Qt's option with its value")
        << QStringList{u"--style"_s, u"Fusion"_s, u"nimet.txt"_s} << u"'nimet.txt'"_s;
}

// One line on the standard error, status 2, no window and no file, before any window
// system is reached: on Linux the test leaves the program none to reach.
void TestProgram::unknownArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const QProcessEnvironment environment = NoDisplayEnvironment();
    const Finished finished = Run(arguments, environment);
    QCOMPARE(finished.exitCode, 2);
    QCOMPARE(finished.out, QString());
    QCOMPARE(finished.errLines.size(), 1);
    QVERIFY2(finished.errLines[0].startsWith(u"hurmila: "_s) && finished.errLines[0].contains(named),
             qPrintable(finished.errLines[0]));
    QVERIFY(QDir(m_dir->filePath(u"start"_s)).isEmpty());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"xdg"_s)));
}

void TestProgram::dataFolderStart_data()
{
    QTest::addColumn<bool>("dataFolder");
    QTest::newRow("--data-folder") << true;
    QTest::newRow("without it") << false;
}

// Started with --data-folder, the program makes the data folder, copies the home
// folder's hurmila.ini into it and works there, whatever folder it was started in;
// without it, it stays in the folder it was started in, as before.
void TestProgram::dataFolderStart()
{
    QFETCH(bool, dataFolder);
#ifdef Q_OS_WIN
    if (dataFolder)
        QSKIP("Windows names the folder from the user's profile, not from the environment");
#endif
    const QString home = m_dir->filePath(u"home"_s);
    const QString data = m_dir->filePath(u"xdg/hurmila"_s);
    const QString start = m_dir->filePath(u"start"_s);
    QVERIFY(WriteBytes(home + u"/hurmila.ini"_s, HomeRecord));
    QVERIFY(WriteBytes(start + u"/hurmila.ini"_s, HomeRecord));

    QProcess process;
    process.setProcessEnvironment(Environment());
    process.setWorkingDirectory(start);
    process.start(Program, dataFolder ? QStringList{u"--data-folder"_s} : QStringList{});
    QVERIFY(process.waitForStarted());
    const auto stop = qScopeGuard([&] {
        process.kill();
        process.waitForFinished();
    });

    if (dataFolder) {
        QTRY_COMPARE_WITH_TIMEOUT(FileBytes(data + u"/hurmila.ini"_s), HomeRecord, 20000);
    } else {
        // The main window is up once the settings have been read; give the program
        // the time it takes a start with the option to get there.
        QTest::qWait(1000);
    }
    QCOMPARE(process.state(), QProcess::Running); // the window is open
#ifdef Q_OS_LINUX
    const QString workingFolder = QFileInfo(u"/proc/%1/cwd"_s.arg(process.processId())).symLinkTarget();
    QCOMPARE(workingFolder, QFileInfo(dataFolder ? data : start).canonicalFilePath());
#endif
    QCOMPARE(QFileInfo::exists(data), dataFolder);
    QCOMPARE(FileBytes(home + u"/hurmila.ini"_s), HomeRecord);
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"hurmila.ini"_s});
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
