// The user's data folder of --data-folder: where it lies (the real environment
// variables, on real folders), that it is made and entered, and the one copy of the
// home folder's hurmila.ini: at once, or once it can be read, and with two starts at
// once (real processes).
#include "startup/datafolder.h"
#include "support/childprocess.h"
#include "support/filebytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QByteArray HomeRecord("0,\"Matti + Maija\r\nanna + ville\r\n\"\r\n");

// Sets an environment variable for the life of the object (nullopt: unset), then
// puts back what was there.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const std::optional<QByteArray> &value)
        : m_name(name)
        , m_saved(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedVariable() { set(m_saved); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }
    const char *m_name;
    std::optional<QByteArray> m_saved;
};

#if defined(Q_OS_UNIX) && !defined(Q_OS_WASM) // the page's tests skip what uses them
// Removes a tree by its bytes: Qt's own removal names the entries by text, which
// misses a name that is not UTF-8.
void RemoveTree(const QByteArray &path)
{
    nftw(
        path.constData(), [](const char *entry, const struct stat *, int, struct FTW *) { return ::remove(entry); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// The names in a folder, as bytes, in order.
QList<QByteArray> EntryBytes(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = opendir(folder.constData())) {
        while (const dirent *entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}
#endif

// Waits (a few seconds at most) until `path` is there: children started one after the
// other begin their work together.
void WaitForFile(const QString &path)
{
    for (int i = 0; i < 5000 && !QFileInfo::exists(path); ++i)
        QThread::usleep(1000);
}

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folderOfTheUser();
    void dataHomeVariable_data();
    void dataHomeVariable();
    void relativeDataHomeMeetsOneArchive();
    void dataHomeNotUtf8();
    void madeAndEntered();
    void homeSettingsCopiedOnce();
    void unreadableHomeSettingsBroughtInLater();
    void twoStartsAtOnce_data();
    void twoStartsAtOnce();
    void nothingToCopy_data();
    void nothingToCopy();
    void folderThatCannotBeMade();
    void copyThatCannotBeMade();

private:
    QString m_startFolder;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDataFolder::init()
{
    NameProgramForQt(); // as the program does before it asks for the folder
    m_startFolder = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(u"home"_s));
}

void TestDataFolder::cleanup()
{
    QDir::setCurrent(m_startFolder);
    m_dir.reset();
}

// On Linux the folder follows XDG_DATA_HOME and is named after the program, whatever
// the test executable is called.
void TestDataFolder::folderOfTheUser()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(u"xdg"_s)));
    const QString folder = UserDataFolder();
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(folder, m_dir->filePath(u"xdg/hurmila"_s));
#elif defined(Q_OS_WIN)
    QCOMPARE(UserDataFolder(), QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")) + u"/Hurmila"_s);
#endif
    QCOMPARE(QCoreApplication::organizationName(), QString());
}

// XDG_DATA_HOME counts only when it names an absolute path; unset, empty or
// relative, the folder is in ~/.local/share.
void TestDataFolder::dataHomeVariable_data()
{
    QTest::addColumn<std::optional<QByteArray>>("variable");
    QTest::addColumn<QString>("folder"); // below the test folder
    QTest::newRow("absolute") << std::optional<QByteArray>("<dir>/xdg") << u"xdg/hurmila"_s;
    QTest::newRow("absolute, with a final slash") << std::optional<QByteArray>("<dir>/xdg/") << u"xdg/hurmila"_s;
    QTest::newRow("unset") << std::optional<QByteArray>() << u"home/.local/share/hurmila"_s;
    QTest::newRow("empty") << std::optional<QByteArray>("") << u"home/.local/share/hurmila"_s;
    QTest::newRow("relative") << std::optional<QByteArray>("xdg") << u"home/.local/share/hurmila"_s;
    QTest::newRow("relative to this folder") << std::optional<QByteArray>("./xdg") << u"home/.local/share/hurmila"_s;
}

void TestDataFolder::dataHomeVariable()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN) || defined(Q_OS_WASM)
    QSKIP("XDG_DATA_HOME is a Linux variable");
#else
    QFETCH(std::optional<QByteArray>, variable);
    QFETCH(QString, folder);
    const QByteArray dir = QFile::encodeName(m_dir->path());
    if (variable)
        variable->replace("<dir>", dir);
    const ScopedVariable home("HOME", dir + "/home");
    const ScopedVariable dataHome("XDG_DATA_HOME", variable);
    const FolderPath path = UserDataFolderPath();
    QCOMPARE(path.text, m_dir->filePath(folder));
    QCOMPARE(path.native, QFile::encodeName(m_dir->filePath(folder)));
    QCOMPARE(UserDataFolder(), path.text);
#endif
}

// A relative XDG_DATA_HOME named a folder below wherever the program was started;
// two starts from two folders then kept two archives. Now they meet in one.
void TestDataFolder::relativeDataHomeMeetsOneArchive()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN) || defined(Q_OS_WASM)
    QSKIP("XDG_DATA_HOME is a Linux variable");
#else
    const ScopedVariable home("HOME", QFile::encodeName(m_dir->filePath(u"home"_s)));
    const ScopedVariable dataHome("XDG_DATA_HOME", QByteArray("share"));
    const QString expected = m_dir->filePath(u"home/.local/share/hurmila"_s);
    for (const QString &start : {u"start1"_s, u"start2"_s}) {
        QVERIFY(QDir(m_dir->path()).mkpath(start));
        QVERIFY(QDir::setCurrent(m_dir->filePath(start)));
        QCOMPARE(EnterDataFolder(UserDataFolderPath(), m_dir->filePath(u"home"_s)), QStringList());
        QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
        QVERIFY(!QFileInfo::exists(m_dir->filePath(start + u"/share"_s)));
    }
#endif
}

// A byte that is not UTF-8 in XDG_DATA_HOME (under a UTF-8 locale, as Qt takes
// every path): the folder made and entered is the one the variable's bytes name,
// and the home file is copied into it, not beside it.
void TestDataFolder::dataHomeNotUtf8()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN) || defined(Q_OS_WASM)
    QSKIP("XDG_DATA_HOME is a Linux variable");
#else
    const QByteArray base = QFile::encodeName(m_dir->path()) + "/P\xE4ivi";
    const QString home = m_dir->filePath(u"home"_s);
    QVERIFY(WriteBytes(home + u"/hurmila.ini"_s, HomeRecord));
    const ScopedVariable dataHome("XDG_DATA_HOME", base);

    const QStringList problems = EnterDataFolder(UserDataFolderPath(), home);
    char *cwd = getcwd(nullptr, 0);
    const QByteArray here(cwd ? cwd : "");
    free(cwd);
    char *real = realpath((base + "/hurmila").constData(), nullptr);
    const QByteArray expected(real ? real : "");
    free(real);
    QDir::setCurrent(m_startFolder);
    struct stat info;
    const bool copied = ::stat((base + "/hurmila/hurmila.ini").constData(), &info) == 0
        && info.st_size == HomeRecord.size();
    const QList<QByteArray> made = EntryBytes(QFile::encodeName(m_dir->path()));
    RemoveTree(base);

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(here, expected);
    QVERIFY(copied);
    // Nothing was made under the name's text (with U+FFFD in place of the byte).
    QCOMPARE(made, (QList<QByteArray>{"P\xE4ivi", "home"}));
#endif
}

void TestDataFolder::madeAndEntered()
{
    const QString folder = m_dir->filePath(u"xdg/deeper/hurmila"_s);
    QCOMPARE(EnterDataFolder(folder, m_dir->filePath(u"home"_s)), QStringList());
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());

    // Entering it again, as every start does, changes nothing.
    QVERIFY(QDir::setCurrent(m_startFolder));
    QCOMPARE(EnterDataFolder(folder, m_dir->filePath(u"home"_s)), QStringList());
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
}

// The first start with the option brings the home folder's file in; from then on the
// data folder's own file counts, and the home one is never changed.
void TestDataFolder::homeSettingsCopiedOnce()
{
    const QString home = m_dir->filePath(u"home"_s);
    const QString folder = m_dir->filePath(u"data/hurmila"_s);
    const QString homeFile = home + u"/hurmila.ini"_s;
    QVERIFY(WriteBytes(homeFile, HomeRecord));
    const QDateTime homeChanged = QFileInfo(homeFile).lastModified();

    QCOMPARE(EnterDataFolder(folder, home), QStringList());
    QCOMPARE(FileBytes(u"hurmila.ini"_s), HomeRecord); // in the working folder now
    QCOMPARE(FileBytes(folder + u"/hurmila.ini"_s), HomeRecord);

    // The program saved a couple more; the next start keeps that file.
    const QByteArray saved("0,\"Matti + Maija\r\nanna + ville\r\nuusi + pari\r\n\"\r\n");
    QVERIFY(WriteBytes(folder + u"/hurmila.ini"_s, saved));
    QVERIFY(QDir::setCurrent(m_startFolder));
    QCOMPARE(EnterDataFolder(folder, home), QStringList());
    QCOMPARE(FileBytes(folder + u"/hurmila.ini"_s), saved);

    QCOMPARE(FileBytes(homeFile), HomeRecord);
    QCOMPARE(QFileInfo(homeFile).lastModified(), homeChanged);
    QVERIFY(QFileInfo::exists(homeFile));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"hurmila.ini"_s});
}

// A home hurmila.ini that could not be read at the first start (the user's own file,
// made unreadable to them, as a start through sudo leaves it) is brought in at the
// first start that can read it: its couples join those the data folder's file got
// meanwhile, and only once. The starts are real processes of an unprivileged user.
void TestDataFolder::unreadableHomeSettingsBroughtInLater()
{
    if (!ChildProcessesSupported())
        QSKIP("needs a child process");
    QTemporaryDir dir(FolderForChildTemplate());
    const QString home = dir.filePath(u"home"_s);
    const QString folder = dir.filePath(u"hurmila"_s);
    const QString homeFile = home + u"/hurmila.ini"_s;
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(folder));
    QVERIFY(WriteBytes(homeFile, HomeRecord));
    OpenFolderToChild(dir.path(), false);
    OpenFolderToChild(home, false);
    OpenFolderToChild(folder, true);
    QVERIFY(QFile::setPermissions(homeFile, QFile::WriteOwner));
    ChildLimits limits;
    limits.unprivileged = true;
    const QString pending = folder + u"/hurmila.ini.home"_s;

    // The first start cannot read it: it says so and leaves the note; its session
    // then saves a couple of its own.
    const std::optional<bool> first = RunInChild(
        [&] {
            const QStringList problems = EnterDataFolder(folder, home);
            return problems
                == QStringList{u"Tiedostoa '%1' ei voitu lukea. Se tuodaan kansioon '%2', kun sen voi lukea."_s.arg(
                    QDir::toNativeSeparators(homeFile), QDir::toNativeSeparators(folder))}
            && QFileInfo::exists(pending) && WriteBytes(u"hurmila.ini"_s, "1,\"uusi + pari\r\n\"\r\n");
        },
        limits);
    QCOMPARE(first, std::optional<bool>(true));

    // Still unreadable: the same message, nothing changes.
    QCOMPARE(RunInChild([&] { return EnterDataFolder(folder, home).size() == 1; }, limits), std::optional<bool>(true));
    QCOMPARE(FileBytes(folder + u"/hurmila.ini"_s), QByteArray("1,\"uusi + pari\r\n\"\r\n"));

    // Readable now: brought in, after the couple found meanwhile, the switch as the
    // data folder has it.
    QVERIFY(
        QFile::setPermissions(homeFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
    QCOMPARE(RunInChild([&] { return EnterDataFolder(folder, home).isEmpty(); }, limits), std::optional<bool>(true));
    const QByteArray merged("1,\"uusi + pari\r\nMatti + Maija\r\nanna + ville\r\n\"\r\n");
    QCOMPARE(FileBytes(folder + u"/hurmila.ini"_s), merged);
    QVERIFY(!QFileInfo::exists(pending));

    // Only once: a couple added to the home file later stays there.
    QVERIFY(WriteBytes(homeFile, "0,\"Matti + Maija\r\nanna + ville\r\nmy\xF6hempi + pari\r\n\"\r\n"));
    OpenFolderToChild(home, false);
    QCOMPARE(RunInChild([&] { return EnterDataFolder(folder, home).isEmpty(); }, limits), std::optional<bool>(true));
    CloseFolder(folder);
    CloseFolder(home);
    CloseFolder(dir.path());
    QCOMPARE(FileBytes(folder + u"/hurmila.ini"_s), merged);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"hurmila.ini"_s});
}

// Two starts at once bring the home file in: one copy, which the other start neither
// replaces nor repeats. Each start notes what it found right after its own bring-in;
// a start that replaced the other's copy, or merged the couples twice, shows.
void TestDataFolder::twoStartsAtOnce_data()
{
    QTest::addColumn<bool>("later");
    QTest::newRow("first start, home files of two kinds") << false;
    QTest::newRow("home file brought in later") << true;
}

void TestDataFolder::twoStartsAtOnce()
{
    if (!ChildProcessesSupported())
        QSKIP("needs child processes");
    QFETCH(bool, later);
    const QByteArray otherRecord("1,\"pekka + liisa\r\n\"\r\n");
    const QByteArray saved("1,\"uusi + pari\r\n\"\r\n");
    const QByteArray merged("1,\"uusi + pari\r\nMatti + Maija\r\nanna + ville\r\n\"\r\n");
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"data"_s);
        const QString homes[2] = {dir.filePath(u"home0"_s), dir.filePath(u"home1"_s)};
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(homes[0]) && QDir().mkpath(homes[1]));
        QVERIFY(WriteBytes(homes[0] + u"/hurmila.ini"_s, HomeRecord));
        QVERIFY(WriteBytes(homes[1] + u"/hurmila.ini"_s, later ? HomeRecord : otherRecord));
        if (later) {
            QVERIFY(WriteBytes(folder + u"/hurmila.ini"_s, saved));
            QVERIFY(WriteBytes(folder + u"/hurmila.ini.home"_s, {}));
        }
        const QString go = dir.filePath(u"go"_s);
        qint64 children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = StartChild([&, i] {
                WaitForFile(go);
                return EnterDataFolder(folder, homes[i]).isEmpty()
                    && WriteBytes(dir.filePath(u"seen%1"_s.arg(i)), FileBytes(u"hurmila.ini"_s));
            });
        }
        QVERIFY(WriteBytes(go, {}));
        const std::optional<bool> results[2] = {WaitForChild(children[0]), WaitForChild(children[1])};
        QCOMPARE(results[0], std::optional<bool>(true));
        QCOMPARE(results[1], std::optional<bool>(true));

        const QByteArray final = FileBytes(folder + u"/hurmila.ini"_s);
        if (later)
            QCOMPARE(final, merged);
        else
            QVERIFY2(final == HomeRecord || final == otherRecord, final.toHex().constData());
        QCOMPARE(FileBytes(dir.filePath(u"seen0"_s)), final);
        QCOMPARE(FileBytes(dir.filePath(u"seen1"_s)), final);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"hurmila.ini"_s});
    }
}

void TestDataFolder::nothingToCopy_data()
{
    QTest::addColumn<QString>("inHome");
    QTest::newRow("no file in the home folder") << QString();
    QTest::newRow("a folder of that name") << u"folder"_s;
}

void TestDataFolder::nothingToCopy()
{
    QFETCH(QString, inHome);
    const QString home = m_dir->filePath(u"home"_s);
    if (inHome == u"folder"_s)
        QVERIFY(QDir(home).mkdir(u"hurmila.ini"_s));
    const QString folder = m_dir->filePath(u"data"_s);
    QCOMPARE(EnterDataFolder(folder, home), QStringList());
    QVERIFY(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A file where the folder should be, or no folder named at all: the program says so
// and stays where it was started.
void TestDataFolder::folderThatCannotBeMade()
{
    const QString blocker = m_dir->filePath(u"xdg"_s);
    QVERIFY(WriteBytes(blocker, "not a folder"));
    const QString here = QDir::currentPath();
    for (const QString &folder : {blocker + u"/hurmila"_s, QString()}) {
        const QStringList problems = EnterDataFolder(folder, m_dir->filePath(u"home"_s));
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].contains(QDir::toNativeSeparators(here)), qPrintable(problems[0]));
        if (!folder.isEmpty())
            QVERIFY2(problems[0].startsWith(u"Kansiota '%1' ei voitu luoda."_s.arg(QDir::toNativeSeparators(folder))),
                     qPrintable(problems[0]));
        QCOMPARE(QDir::currentPath(), here);
    }
    QCOMPARE(FileBytes(blocker), QByteArray("not a folder"));
}

// A data folder the user may not write to: the copy is reported, nothing is written,
// and the home file stays.
void TestDataFolder::copyThatCannotBeMade()
{
    if (!ChildProcessesSupported())
        QSKIP("needs a child process");
    QTemporaryDir dir(FolderForChildTemplate());
    const QString home = dir.filePath(u"home"_s);
    const QString folder = dir.filePath(u"hurmila"_s);
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(folder));
    QVERIFY(WriteBytes(home + u"/hurmila.ini"_s, HomeRecord));
    OpenFolderToChild(dir.path(), false);
    OpenFolderToChild(home, false);
    OpenFolderToChild(folder, false);

    const std::optional<bool> reported = RunInChild(
        [&] {
            const QStringList problems = EnterDataFolder(folder, home);
            return problems.size() == 1
                && problems[0]
                == u"Tiedostoa '%1' ei voitu kopioida kansioon '%2'."_s.arg(
                    QDir::toNativeSeparators(home + u"/hurmila.ini"_s), QDir::toNativeSeparators(folder));
        },
        {std::nullopt, true});
    CloseFolder(folder);
    CloseFolder(home);
    CloseFolder(dir.path());
    QCOMPARE(reported, std::optional<bool>(true));
    QVERIFY(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QCOMPARE(FileBytes(home + u"/hurmila.ini"_s), HomeRecord);
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
