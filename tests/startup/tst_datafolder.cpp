// The user's data folder of --data-folder: where it lies, that it is made and
// entered, and the one copy of the home folder's hurmila.ini.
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

using namespace Qt::StringLiterals;

namespace {

const QByteArray HomeRecord("0,\"Matti + Maija\r\nanna + ville\r\n\"\r\n");

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folderOfTheUser();
    void madeAndEntered();
    void homeSettingsCopiedOnce();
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
                && problems[0] == u"Tiedostoa '%1' ei voitu kopioida kansioon '%2'."_s.arg(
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
