#include "core/calcstate.h"
#include "startup/greetingswitch.h"
#include "storage/fileidentity.h"
#include "storage/filelock.h"
#include "storage/settings.h"
#include "storage/settingsrecord.h"
#include "storage/textfile.h"
#include "support/childprocess.h"
#include "support/filebytes.h"
#include "support/windowstate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <thread>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>

#include <signal.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Collects the message boxes SaveSettings asks for.
struct Messages
{
    QStringList shown;
    std::function<void(const QString &)> sink()
    {
        return [this](const QString &text) { shown << text; };
    }
};

const QString SaveFailed = u"Asetuksia ei voitu tallentaa tiedostoon 'hurmila.ini'."_s;

// A session of one window that removes the first couple of the archive it loaded
// and saves: what the 99% window's removal and the close do.
bool RemoveFirstCoupleAndSave(const QDir &where, QStringList *shown = nullptr)
{
    WindowState state;
    LoadSettings(state, where);
    state.archive99Text = state.archive99Text.sliced(state.archive99Text.indexOf(u'\n') + 1);
    SaveSession session;
    Messages messages;
    const bool saved = SaveSettings(state, where, messages.sink(), {}, &session);
    if (shown)
        *shown = messages.shown;
    return saved;
}

QByteArray ArchiveOf(int first, int last)
{
    QByteArray bytes("1,\"");
    for (int n = first; n <= last; ++n)
        bytes += "pari" + QByteArray::number(n) + " + puoliso\r\n";
    return bytes + "\"\r\n";
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void missingFileGreets();
    void checkMarkFollowsSwitch_data();
    void checkMarkFollowsSwitch();
    void switchedOffSurvivesRestart();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void backupOfUnreadableRecord_data();
    void backupOfUnreadableRecord();
    void backupsAreNeverReplaced();
    void removalBackupOnceASession_data();
    void removalBackupOnceASession();
    void onlyTheNewestOwnBackupsStay();
    void backupsReadBackAsNewFiles();
    void thousandOldBackupsStillSave();
    void unchangedFileIsNotRewritten();
    void hugeFileIsNeverReplaced();
    void failedBackupWritesNothing();
    void unreadableFileIsNeverReplaced_data();
    void unreadableFileIsNeverReplaced();
    void twoWindowsShareOneArchive_data();
    void twoWindowsShareOneArchive();
    void shortWriteKeepsOldFile();
    void staleLockDoesNotBlock();
    void folderWithoutLockFile();
    void lockLeftBehind_data();
    void lockLeftBehind();
    void heldLockIsWaitedFor_data();
    void heldLockIsWaitedFor();
    void noLockWhileTheMessageShows_data();
    void noLockWhileTheMessageShows();
    void concurrentSaves_data();
    void concurrentSaves();
};

void TestSettings::roundTrip_data()
{
    QTest::addColumn<int>("greeting");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty archive") << 1 << QString() << QByteArray("1,\"\"\r\n");
    QTest::newRow("several lines, switched off")
        << 0 << u"Matti + Maija\r\npekka + liisa\r\nAnna + Ville\r\n"_s
        << QByteArray("0,\"Matti + Maija\r\npekka + liisa\r\nAnna + Ville\r\n\"\r\n");
    QTest::newRow("a line with a comma") << 1 << u"Virtanen, Matti + Maija\r\nx + y\r\n"_s
                                         << QByteArray("1,\"Virtanen, Matti + Maija\r\nx + y\r\n\"\r\n");
    QTest::newRow("double quotes are doubled")
        << 1 << u"\"Masa\" + Maija\r\n\" + \"\r\n"_s << QByteArray("1,\"\"\"Masa\"\" + Maija\r\n\"\" + \"\"\r\n\"\r\n");
    QTest::newRow("Finnish letters in Windows-1252")
        << 1 << u"äijä + Örö\r\nÅsa + Öljy\r\n"_s
        << QByteArray("1,\"\xE4ij\xE4 + \xD6r\xF6\r\n\xC5sa + \xD6ljy\r\n\"\r\n");
    QTest::newRow("a letter outside Windows-1252 makes UTF-8")
        << 1 << u"łukasz + päivi\r\n"_s
        << QByteArray("\xEF\xBB\xBF"
                      "1,\"\xC5\x82ukasz + p\xC3\xA4ivi\r\n\"\r\n");
    QTest::newRow("switch 2 written back") << 2 << u"a + b\r\n"_s << QByteArray("2,\"a + b\r\n\"\r\n");
    QTest::newRow("switch -1 written back") << -1 << QString() << QByteArray("-1,\"\"\r\n");
    QTest::newRow("smallest switch") << -32768 << QString() << QByteArray("-32768,\"\"\r\n");
    // Its Windows-1252 bytes would read back as "ä + b".
    QTest::newRow("code page bytes that are UTF-8 too go out as UTF-8")
        << 1 << u"Ã¤ + b\r\n"_s
        << QByteArray("\xEF\xBB\xBF"
                      "1,\"\xC3\x83\xC2\xA4 + b\r\n\"\r\n");
}

void TestSettings::roundTrip()
{
    QFETCH(int, greeting);
    QFETCH(QString, archive);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WindowState saved;
    saved.greetingEnabled = qint16(greeting);
    saved.archive99Text = archive;
    Messages messages;
    QVERIFY(SaveSettings(saved, QDir(dir.path()), messages.sink()));
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini"_s)), bytes);

    WindowState loaded;
    loaded.archive99Text = u"left from before\r\n"_s;
    QCOMPARE(LoadSettings(loaded, QDir(dir.path())), greeting != 0);
    QCOMPARE(loaded.greetingEnabled, qint16(greeting));
    QCOMPARE(loaded.archive99Text, archive);

    const ParsedSettings parsed = ParseSettingsBytes(bytes);
    QVERIFY(parsed.wellFormed);
    QCOMPARE(FormatSettingsBytes(parsed.record), bytes);
}

void TestSettings::missingFileGreets()
{
    QTemporaryDir dir;
    WindowState state;
    state.archive99Text = u"x + y\r\n"_s;
    QVERIFY(LoadSettings(state, QDir(dir.path())));
    QCOMPARE(state.greetingEnabled, qint16(1));
    QCOMPARE(state.archive99Text, QString());
    QVERIFY(!QFile::exists(dir.filePath(u"hurmila.ini"_s)));
}

void TestSettings::checkMarkFollowsSwitch_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("checked");
    QTest::newRow("1") << QByteArray("1,\"\"\r\n") << true;
    QTest::newRow("0") << QByteArray("0,\"\"\r\n") << false;
    QTest::newRow("2") << QByteArray("2,\"\"\r\n") << true;
    QTest::newRow("-1") << QByteArray("-1,\"\"\r\n") << true;
}

void TestSettings::checkMarkFollowsSwitch()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, checked);
    QTemporaryDir dir;
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), bytes));
    WindowState state;
    QCOMPARE(LoadSettings(state, QDir(dir.path())), checked);
}

void TestSettings::switchedOffSurvivesRestart()
{
    QTemporaryDir dir;
    const QDir where(dir.path());
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), "1,\"a + b\r\n\"\r\n"));

    WindowState first;
    const bool checked = LoadSettings(first, where);
    QVERIFY(!ToggleGreetingMenu(first, checked));
    QVERIFY(SaveSettings(first, where, {}));

    WindowState next;
    QVERIFY(!LoadSettings(next, where));
    QCOMPARE(next.greetingEnabled, qint16(0));
    QCOMPARE(next.archive99Text, u"a + b\r\n"_s);
}

void TestSettings::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<bool>("readOnlyFile");
    QTest::newRow("read-only file") << true;
    QTest::newRow("folder gone") << false;
}

void TestSettings::failedSaveKeepsOldFile()
{
    QFETCH(bool, readOnlyFile);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray old("1,\"vanha + pari\r\n\"\r\n");
    QVERIFY(WriteBytes(path, old));
    QDir where(dir.path());
    if (readOnlyFile)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    else
        where = QDir(dir.filePath(u"gone"_s));

    WindowState state;
    state.greetingEnabled = 0;
    state.archive99Text = u"uusi + pari\r\n"_s;
    Messages messages;
    QVERIFY(!SaveSettings(state, where, messages.sink()));
    QCOMPARE(messages.shown, QStringList{u"Asetuksia ei voitu tallentaa tiedostoon 'hurmila.ini'."_s});
    QCOMPARE(FileBytes(path), old);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestSettings::backupOfUnreadableRecord_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("kept");
    QTest::newRow("no comma") << QByteArray("pekka + liisa\r\n") << true;
    QTest::newRow("text after the archive") << QByteArray("1,\"a + \"b\" + c\r\n\"\r\n") << true;
    QTest::newRow("archive never closed") << QByteArray("1,\"a + b\r\n") << true;
    QTest::newRow("clean record") << QByteArray("1,\"a + b\r\n\"\r\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("UTF-8 that does not decode") << QByteArray("\xEF\xBB\xBF"
                                                              "1,\"Ann\xE4 + Matti\r\n\"\r\n")
                                                << true;
    // Saved by an editor on Linux: read as UTF-8, written back in Windows-1252.
    QTest::newRow("UTF-8 without a mark") << QByteArray("1,\"M\xC3\xA4tti + Maija\r\n\"\r\n") << true;
    QTest::newRow("Windows-1252 letters") << QByteArray("1,\"M\xE4tti + Maija\r\n\"\r\n") << false;
    QTest::newRow("UTF-8 after a mark") << QByteArray("\xEF\xBB\xBF"
                                                      "1,\"\xC5\x81ucja + Maija\r\n\"\r\n")
                                        << false;
}

// A file that holds no clean record is kept before it is replaced, under a new name:
// an older backup stays as it was.
void TestSettings::backupOfUnreadableRecord()
{
    QFETCH(QByteArray, old);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QDir where(dir.path());
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), old));
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini.bak"_s), "older backup"));

    WindowState state;
    LoadSettings(state, where);
    state.archive99Text += u"uusi + pari\r\n"_s;
    QVERIFY(SaveSettings(state, where, {}));

    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini.bak"_s)), QByteArray("older backup"));
    QCOMPARE(QFile::exists(dir.filePath(u"hurmila.ini.bak.1"_s)), kept);
    if (kept)
        QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini.bak.1"_s)), old);
    const QByteArray written = FileBytes(dir.filePath(u"hurmila.ini"_s));
    const ParsedSettings now = ParseSettingsBytes(written);
    QVERIFY(now.wellFormed);
    QVERIFY(!now.bareUtf8);
    QCOMPARE(now.record.archive99Text, state.archive99Text);

    // Only the first save keeps a backup: the next one finds the program's own file.
    WindowState next;
    LoadSettings(next, where);
    QCOMPARE(next.archive99Text, state.archive99Text);
    next.archive99Text += u"toinen + pari\r\n"_s;
    QVERIFY(SaveSettings(next, where, {}));
    QVERIFY(!QFile::exists(dir.filePath(u"hurmila.ini.bak.2"_s)));
    QCOMPARE(QFile::exists(dir.filePath(u"hurmila.ini.bak.1"_s)), kept);
}

// Hand edits one after another each keep their own backup, and a backup name that is
// taken by a link (to a file elsewhere, or to nothing) is passed over, never written
// through.
void TestSettings::backupsAreNeverReplaced()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QDir where(dir.path());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QString otherArchive = elsewhere.filePath(u"hurmila.ini"_s);
    const QByteArray otherBytes("1,\"muu + arkisto\r\n\"\r\n");
    QVERIFY(WriteBytes(otherArchive, otherBytes));
    QVERIFY(QFile::link(otherArchive, dir.filePath(u"hurmila.ini.bak"_s)));
    QVERIFY(QFile::link(elsewhere.filePath(u"ei-ole"_s), dir.filePath(u"hurmila.ini.bak.1"_s)));

    const QByteArray edits[] = {"k\xE4sin + muokattu\r\n", "1,\"M\xC3\xA4tti + Maija\r\n\"\r\n", "toinen muokkaus"};
    for (const QByteArray &edit : edits) {
        QVERIFY(WriteBytes(path, edit));
        WindowState state;
        LoadSettings(state, where);
        QVERIFY(SaveSettings(state, where, {}));
    }
    QCOMPARE(FileBytes(otherArchive), otherBytes);
    QVERIFY(!QFileInfo::exists(elsewhere.filePath(u"ei-ole"_s)));
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini.bak.2"_s)), QByteArray(edits[0]));
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini.bak.3"_s)), QByteArray(edits[1]));
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini.bak.4"_s)), QByteArray(edits[2]));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"hurmila.ini.bak.5"_s)));
}

void TestSettings::removalBackupOnceASession_data()
{
    QTest::addColumn<bool>("symbolicLink");
    QTest::newRow("the settings file") << false;
#ifndef Q_OS_WIN
    // Its target is what the save replaces: the backup is a copy, never the link.
    // (On Windows QFile::link makes a shortcut, not a link the file system follows.)
    QTest::newRow("a symbolic link to the settings file") << true;
#endif
}

// A session's first save that removes couples keeps the file as it was, byte for
// byte, as a file of its own; its later saves keep none. The next session keeps the
// file as the first one left it.
void TestSettings::removalBackupOnceASession()
{
    QFETCH(bool, symbolicLink);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QDir where(dir.path());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QString backup = dir.filePath(u"hurmila.ini.bak"_s);
    const QByteArray old = ArchiveOf(1, 4);
    if (symbolicLink) {
        QVERIFY(WriteBytes(elsewhere.filePath(u"hurmila.ini"_s), old));
        QVERIFY(QFile::link(elsewhere.filePath(u"hurmila.ini"_s), path));
    } else {
        QVERIFY(WriteBytes(path, old));
    }

    WindowState state;
    LoadSettings(state, where);
    SaveSession session;
    for (const int removed : {1, 2}) {
        state.archive99Text.remove(u"pari%1 + puoliso\r\n"_s.arg(removed));
        QVERIFY(SaveSettings(state, where, {}, {}, &session));
        QCOMPARE(FileBytes(path), ArchiveOf(removed + 1, 4));
        QCOMPARE(FileBytes(backup), old);
        QVERIFY(!QFileInfo::exists(backup + u".1"_s));
    }
    QVERIFY(!QFileInfo(backup).isSymLink());
    QVERIFY(!IsLinkedPath(backup));
    QVERIFY(!IsLinkedPath(symbolicLink ? elsewhere.filePath(u"hurmila.ini"_s) : path));

    QVERIFY(RemoveFirstCoupleAndSave(where));
    QCOMPARE(FileBytes(backup), old);
    QCOMPARE(FileBytes(backup + u".1"_s), ArchiveOf(3, 4));
    QCOMPARE(FileBytes(path), ArchiveOf(4, 4));
}

// Of the program's own backups the newest five stay; a file it did not make (an older
// version's backup, a user's, one put in the place of one of its own) is never removed.
void TestSettings::onlyTheNewestOwnBackupsStay()
{
    QTemporaryDir dir;
    const QDir where(dir.path());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const auto backup = [&](int n) {
        return dir.filePath(n == 0 ? u"hurmila.ini.bak"_s : u"hurmila.ini.bak.%1"_s.arg(n));
    };
    QVERIFY(WriteBytes(backup(0), "vanhan version varmuuskopio"));
    QVERIFY(WriteBytes(backup(3), "k\xE4ytt\xE4j\xE4n oma"));
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini.bak.vanha"_s), "ei numeroa"));
    QVERIFY(WriteBytes(path, ArchiveOf(1, 10)));

    // Session k keeps the file as it was before it, under the number k + 3.
    for (int session = 1; session <= 8; ++session) {
        QVERIFY(RemoveFirstCoupleAndSave(where));
        QCOMPARE(FileBytes(backup(session + 3)), ArchiveOf(session, 10));
        if (session == 2) {
            // The user puts a file of their own in the place of the second backup.
            QVERIFY(QFile::remove(backup(5)));
            QVERIFY(WriteBytes(backup(5), "k\xE4ytt\xE4j\xE4n kopio"));
        }
    }

    for (int session = 4; session <= 8; ++session)
        QCOMPARE(FileBytes(backup(session + 3)), ArchiveOf(session, 10));
    QVERIFY(!QFileInfo::exists(backup(4)));
    QVERIFY(!QFileInfo::exists(backup(6)));
    QCOMPARE(FileBytes(backup(5)), QByteArray("k\xE4ytt\xE4j\xE4n kopio"));
    QCOMPARE(FileBytes(backup(0)), QByteArray("vanhan version varmuuskopio"));
    QCOMPARE(FileBytes(backup(3)), QByteArray("k\xE4ytt\xE4j\xE4n oma"));
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini.bak.vanha"_s)), QByteArray("ei numeroa"));
    QCOMPARE(where.entryList({u"hurmila.ini.bak*"_s}, QDir::Files).size(), 4 + 5);
    QCOMPARE(FileBytes(path), ArchiveOf(9, 10));
}

// A web page makes its files anew from the browser's storage at each load, with their
// bytes and times. There a backup read back is still the program's own and goes in
// its turn; on a disk a new file is never the one the program made, and stays. On both
// a file of the same size and time with other bytes stays.
void TestSettings::backupsReadBackAsNewFiles()
{
    QTemporaryDir dir;
    const QDir where(dir.path());
    const auto backup = [&](int n) {
        return dir.filePath(n == 0 ? u"hurmila.ini.bak"_s : u"hurmila.ini.bak.%1"_s.arg(n));
    };
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), ArchiveOf(1, 12)));
    // Session k keeps the file as it was before it as backup k - 1.
    for (int session = 1; session <= 3; ++session)
        QVERIFY(RemoveFirstCoupleAndSave(where));

    // Each file made anew with its bytes and time; the old ones stay meanwhile under
    // other names, so that no inode number is used again.
    const QByteArray other(FileBytes(backup(1)).size(), 'x');
    const QStringList names = where.entryList({u"hurmila.ini*"_s}, QDir::Files);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        const QDateTime modified = QFileInfo(path).lastModified();
        const QByteArray bytes = path == backup(1) ? other : FileBytes(path);
        QVERIFY(QFile::rename(path, path + u".vanha"_s));
        QVERIFY(WriteBytes(path, bytes));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    for (const QString &name : names)
        QVERIFY(QFile::remove(dir.filePath(name + u".vanha"_s)));

    for (int session = 4; session <= 8; ++session)
        QVERIFY(RemoveFirstCoupleAndSave(where));
    for (int session = 4; session <= 8; ++session)
        QCOMPARE(FileBytes(backup(session - 1)), ArchiveOf(session, 12));
    QCOMPARE(FileBytes(backup(1)), other);
#ifdef Q_OS_WASM
    QVERIFY(!QFileInfo::exists(backup(0)));
    QVERIFY(!QFileInfo::exists(backup(2)));
    QCOMPARE(where.entryList({u"hurmila.ini.bak*"_s}, QDir::Files).size(), 1 + 5);
#else
    QCOMPARE(FileBytes(backup(0)), ArchiveOf(1, 12));
    QCOMPARE(FileBytes(backup(2)), ArchiveOf(3, 12));
    QCOMPARE(where.entryList({u"hurmila.ini.bak*"_s}, QDir::Files).size(), 3 + 5);
#endif
}

// However many backups an older version left (it stopped at hurmila.ini.bak.999), a
// removal is saved and its backup kept; none of the old ones goes.
void TestSettings::thousandOldBackupsStillSave()
{
    QTemporaryDir dir;
    const QDir where(dir.path());
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini.bak"_s), "vanha"));
    for (int n = 1; n <= 999; ++n)
        QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini.bak.%1"_s.arg(n)), "vanha"));
    const QByteArray old = ArchiveOf(1, 3);
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), old));

    QStringList shown;
    QVERIFY(RemoveFirstCoupleAndSave(where, &shown));
    QCOMPARE(shown, QStringList());
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini"_s)), ArchiveOf(2, 3));
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini.bak.1000"_s)), old);
    QCOMPARE(where.entryList({u"hurmila.ini.bak*"_s}, QDir::Files).size(), 1001);
}

// Where no backup can be made (a folder that takes no new file), nothing is written:
// the file a person wrote stays as it is.
void TestSettings::failedBackupWritesNothing()
{
    if (!ChildProcessesSupported() || !ChildRunsAsOtherUser({std::nullopt, true}))
        QSKIP("needs a child process of another user, for whom the folder takes no new file");
    QTemporaryDir dir(FolderForChildTemplate());
    const QDir where(dir.path());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray old("ei tietuetta\r\n");
    QVERIFY(WriteBytes(path, old));
    OpenFolderToChild(dir.path(), false);

    const std::optional<bool> refused = RunInChild(
        [&] {
            WindowState state;
            state.greetingEnabled = 1;
            Messages messages;
            return !SaveSettings(state, where, messages.sink())
                && messages.shown == QStringList{u"Asetuksia ei voitu tallentaa tiedostoon 'hurmila.ini.bak'."_s};
        },
        {std::nullopt, true});
    CloseFolder(dir.path());
    QCOMPARE(refused, std::optional<bool>(true));
    QCOMPARE(FileBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"hurmila.ini"_s});
}

void TestSettings::unreadableFileIsNeverReplaced_data()
{
    QTest::addColumn<bool>("folderInTheWay");
    QTest::addColumn<bool>("unreadableAtLoad");
    QTest::newRow("write-only file at start") << false << true;
    QTest::newRow("file made write-only after start") << false << false;
    QTest::newRow("folder of that name") << true << true;
}

void TestSettings::unreadableFileIsNeverReplaced()
{
    QFETCH(bool, folderInTheWay);
    QFETCH(bool, unreadableAtLoad);
    // Permissions bind an ordinary user only: a forked child that is one. A folder in
    // the way binds everybody, so that row runs here where no child can be forked.
    if (!ChildProcessesSupported() && !folderInTheWay)
        QSKIP("needs a forked child process");
    QTemporaryDir dir(FolderForChildTemplate());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray stored("0,\"a + b\r\nc + d\r\n\"\r\n");
    if (folderInTheWay)
        QVERIFY(QDir(dir.path()).mkdir(u"hurmila.ini"_s));
    else
        QVERIFY(WriteBytes(path, stored));
    OpenFolderToChild(dir.path(), true);
#ifdef Q_OS_UNIX
    // The child changes the file's permissions itself, so it must own it.
    if (!folderInTheWay && ChildRunsAsOtherUser({std::nullopt, true}))
        QVERIFY(chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
#endif
    const auto writeOnly = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

    const auto loadAndSave = [&] {
        WindowState state;
        if (unreadableAtLoad && !folderInTheWay)
            QFile::setPermissions(path, writeOnly);
        const bool checked = LoadSettings(state, QDir(dir.path()));
        if (unreadableAtLoad && (!checked || state.greetingEnabled != 1 || !state.archive99Text.isEmpty()))
            return false; // loaded as a missing file would be
        if (!unreadableAtLoad)
            QFile::setPermissions(path, writeOnly);
        state.archive99Text += u"e + f\r\n"_s;
        Messages messages;
        return !SaveSettings(state, QDir(dir.path()), messages.sink()) && messages.shown == QStringList{SaveFailed};
    };
    const std::optional<bool> refused = ChildProcessesSupported() ? RunInChild(loadAndSave, {std::nullopt, true})
                                                                  : std::optional<bool>(loadAndSave());
    CloseFolder(dir.path());
    QCOMPARE(refused, std::optional<bool>(true));
    if (!folderInTheWay) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(FileBytes(path), stored);
    }
    QVERIFY(!QFile::exists(dir.filePath(u"hurmila.ini.bak"_s)));
}

void TestSettings::twoWindowsShareOneArchive_data()
{
    QTest::addColumn<bool>("firstClosesFirst");
    QTest::newRow("first closes first") << true;
    QTest::newRow("second closes first") << false;
}

void TestSettings::twoWindowsShareOneArchive()
{
    QFETCH(bool, firstClosesFirst);
    QTemporaryDir dir;
    const QDir where(dir.path());
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), "1,\"a + b\r\n\"\r\n"));

    WindowState first;
    WindowState second;
    LoadSettings(first, where);
    LoadSettings(second, where);
    first.archive99Text += u"Matti + Maija\r\n"_s;
    first.greetingEnabled = 0;
    second.archive99Text += u"pekka + liisa\r\n"_s;

    WindowState &early = firstClosesFirst ? first : second;
    WindowState &late = firstClosesFirst ? second : first;
    QVERIFY(SaveSettings(early, where, {}));
    QVERIFY(SaveSettings(late, where, {}));

    const QByteArray archive = firstClosesFirst ? "a + b\r\nMatti + Maija\r\npekka + liisa\r\n"
                                                : "a + b\r\npekka + liisa\r\nMatti + Maija\r\n";
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini"_s)),
             QByteArray::number(late.greetingEnabled) + ",\"" + archive + "\"\r\n");
    QVERIFY(!QFile::exists(dir.filePath(u"hurmila.ini.lock"_s)));
}

// A save cut short by a file-size limit (as by a full disk or a quota) tells the user
// and leaves the previous file byte for byte.
void TestSettings::shortWriteKeepsOldFile()
{
    if (!ChildProcessesSupported())
        QSKIP("needs a forked child process");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray old("1,\"vanha + pari\r\n\"\r\n");
    QVERIFY(WriteBytes(path, old));
    ChildLimits limits;
    limits.fileSizeLimit = 8192;
    const std::optional<bool> told = RunInChild(
        [&] {
            WindowState state;
            LoadSettings(state, QDir(dir.path()));
            for (int i = 0; i < 600; ++i) // about 12 KB
                state.archive99Text += u"Matti%1 + Maija\r\n"_s.arg(i);
            Messages messages;
            return !SaveSettings(state, QDir(dir.path()), messages.sink()) && messages.shown == QStringList{SaveFailed};
        },
        limits);
    QCOMPARE(told, std::optional<bool>(true));
    QCOMPARE(FileBytes(path), old);
}

void TestSettings::staleLockDoesNotBlock()
{
    if (!ChildProcessesSupported())
        QSKIP("needs a forked child process");
    QTemporaryDir dir;
    const QString lockPath = dir.filePath(u"hurmila.ini.lock"_s);
    // A process that took the lock and was killed before it could let go.
    const std::optional<bool> ended = RunInChild([&] {
        QLockFile lock(lockPath);
        if (lock.tryLock(0)) {
#ifdef Q_OS_UNIX
            kill(getpid(), SIGKILL);
#endif
        }
        return false;
    });
    QVERIFY(!ended); // killed, not ended
    QVERIFY(QFile::exists(lockPath));

    WindowState state;
    LoadSettings(state, QDir(dir.path()));
    state.archive99Text += u"a + b\r\n"_s;
    QVERIFY(SaveSettings(state, QDir(dir.path()), {}));
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini"_s)), QByteArray("1,\"a + b\r\n\"\r\n"));
    // The save took the lock (and let go of it) rather than writing beside it.
    QVERIFY(!QFile::exists(lockPath));
}

void TestSettings::folderWithoutLockFile()
{
    if (!ChildProcessesSupported())
        QSKIP("needs a forked child process");
    QTemporaryDir dir(FolderForChildTemplate());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QVERIFY(WriteBytes(path, "0,\"a + b\r\n\"\r\n"));
    OpenFolderToChild(dir.path(), false);

    // Neither the lock file nor a temporary file can be made beside the settings
    // file, which may itself be written.
    const std::optional<bool> saved = RunInChild(
        [&] {
            WindowState state;
            LoadSettings(state, QDir(dir.path()));
            state.archive99Text += u"c + d\r\n"_s;
            return SaveSettings(state, QDir(dir.path()), {});
        },
        {std::nullopt, true});
    CloseFolder(dir.path());
    QCOMPARE(saved, std::optional<bool>(true));
    QCOMPARE(FileBytes(path), QByteArray("0,\"a + b\r\nc + d\r\n\"\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"hurmila.ini"_s});
}

void TestSettings::lockLeftBehind_data()
{
    QTest::addColumn<QByteArray>("lockBytes");
    QTest::addColumn<bool>("folder");
    QTest::newRow("empty lock file") << QByteArray() << false;
    QTest::newRow("garbage") << QByteArray("\x01\xFFkissa\n\n\n") << false;
    // What an older build's lock names, with a process that is alive (this one).
    QTest::newRow("live process named, lock not held") << QByteArray::number(QCoreApplication::applicationPid())
            + "\ntst_settings\n" + QSysInfo::machineHostName().toUtf8()
            + "\n" << false;
    // No lock file can be made there: the settings file's own lock is taken, made
    // for it when there is none yet.
    QTest::newRow("folder in the lock file's place") << QByteArray() << true;
}

// A lock file nobody holds is no lock, whatever it holds and whoever it names: the
// save neither waits nor says it waits, and removes it.
void TestSettings::lockLeftBehind()
{
    QFETCH(QByteArray, lockBytes);
    QFETCH(bool, folder);
    QTemporaryDir dir;
    const QDir where(dir.path());
    if (folder)
        QVERIFY(where.mkdir(u"hurmila.ini.lock"_s));
    else
        QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini.lock"_s), lockBytes));
    // Twice: the first save makes hurmila.ini, the second replaces it.
    const std::pair<QString, QByteArray> saves[] = {{u"a + b\r\n"_s, "1,\"a + b\r\n\"\r\n"},
                                                    {u"c + d\r\n"_s, "1,\"a + b\r\nc + d\r\n\"\r\n"}};
    for (const auto &[added, bytes] : saves) {
        WindowState state;
        LoadSettings(state, where);
        state.archive99Text += added;
        int waits = 0;
        QVERIFY(SaveSettings(state, where, {}, [&](int) { return ++waits > 0; }));
        QCOMPARE(waits, 0);
        QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini"_s)), bytes);
    }
    QCOMPARE(QFileInfo(dir.filePath(u"hurmila.ini.lock"_s)).isDir(), folder);
#ifndef Q_OS_WASM // a page's lock is no file (see FileLock): one found there is left as it is
    QCOMPARE(QFileInfo::exists(dir.filePath(u"hurmila.ini.lock"_s)), folder);
#endif
}

void TestSettings::heldLockIsWaitedFor_data()
{
    QTest::addColumn<QString>("holder");
    QTest::newRow("lock file") << u"lock file"_s;
    QTest::newRow("settings file, where no lock file can be made") << u"settings file"_s;
    QTest::newRow("older build's lock file") << u"QLockFile"_s;
}

// Another window holds the lock: the save waits, says once that it waits, and goes on
// as soon as the other lets go, its couple merged with the other's. The other window
// is a lock taken on a thread of its own (the system's locks tell open files apart,
// and Windows' session lock threads); a folder in the lock file's place leaves only
// the settings file's own lock.
void TestSettings::heldLockIsWaitedFor()
{
#ifdef Q_OS_WASM
    QSKIP("needs a second thread to hold the lock, which the web build has not");
#endif
    QFETCH(QString, holder);
    const bool noLockFile = holder == u"settings file";
    QTemporaryDir dir;
    const QDir where(dir.path());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QString lockPath = dir.filePath(u"hurmila.ini.lock"_s);
    if (noLockFile)
        QVERIFY(where.mkdir(u"hurmila.ini.lock"_s));
    QVERIFY(WriteBytes(path, "0,\"a + b\r\n\"\r\n"));
    WindowState state;
    LoadSettings(state, where);
    state.archive99Text += u"c + d\r\n"_s;

    std::promise<bool> taken;
    std::promise<void> letGo;
    std::promise<void> gone;
    std::thread other([&] {
        QLockFile olderBuild(lockPath);
        FileLock lock;
        taken.set_value(holder == u"QLockFile"
                            ? olderBuild.tryLock(0)
                            : lock.tryLock(noLockFile ? path : lockPath,
                                           noLockFile ? FileLock::Open::File : FileLock::Open::LockFile)
                                == FileLock::Attempt::Locked);
        // What the other window saved under its lock.
        QVERIFY(WriteBytes(path, "0,\"a + b\r\nx + y\r\n\"\r\n"));
        letGo.get_future().wait();
        olderBuild.unlock();
        if (noLockFile)
            lock.unlock();
        else
            lock.unlockAndRemove(); // as a save removes its lock file
        gone.set_value();
    });
    std::future<void> goneFuture = gone.get_future();
    const bool held = taken.get_future().get();
    int waits = 0;
    const bool saved = held && SaveSettings(state, where, {}, [&](int) {
                           if (++waits == 1) {
                               letGo.set_value();
                               goneFuture.wait();
                           }
                           return true;
                       });
    if (waits == 0)
        letGo.set_value();
    other.join();

    QVERIFY(held);
    QVERIFY(saved);
    QCOMPARE(waits, 1);
    QCOMPARE(FileBytes(path), QByteArray("0,\"a + b\r\nx + y\r\nc + d\r\n\"\r\n"));
    QCOMPARE(QFileInfo::exists(lockPath), noLockFile);
}

void TestSettings::noLockWhileTheMessageShows_data()
{
    QTest::addColumn<bool>("lockFile");
    QTest::newRow("lock file") << true;
    QTest::newRow("no lock file") << false;
}

// A save that fails shows its message only once it has let go of the lock: a second
// window closing while the message is open saves without waiting.
void TestSettings::noLockWhileTheMessageShows()
{
    QFETCH(bool, lockFile);
    if (!ChildProcessesSupported())
        QSKIP("needs a forked child process");
    QTemporaryDir dir(FolderForChildTemplate());
    const QDir where(dir.path());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray stored("0,\"a + b\r\n\"\r\n");
    QVERIFY(WriteBytes(path, stored));
    OpenFolderToChild(dir.path(), lockFile);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const std::optional<bool> letGo = RunInChild(
        [&] {
            WindowState first;
            LoadSettings(first, where);
            first.archive99Text += u"c + d\r\n"_s;
            bool free = false;
            int secondWaits = -1;
            const bool saved = SaveSettings(first, where, [&](const QString &) {
                FileLock onLockFile;
                FileLock onSettingsFile;
                free = onLockFile.tryLock(dir.filePath(u"hurmila.ini.lock"_s), FileLock::Open::LockFile)
                        != FileLock::Attempt::Busy
                    && onSettingsFile.tryLock(path, FileLock::Open::File) == FileLock::Attempt::Locked;
                onLockFile.unlockAndRemove();
                onSettingsFile.unlock();
                WindowState second;
                LoadSettings(second, where);
                secondWaits = 0;
                SaveSettings(second, where, {}, [&](int) { return ++secondWaits > 0; });
            });
            return !saved && free && secondWaits == 0;
        },
        {std::nullopt, true});
    CloseFolder(dir.path());
    QCOMPARE(letGo, std::optional<bool>(true));
    QCOMPARE(FileBytes(path), stored);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"hurmila.ini"_s});
}

void TestSettings::concurrentSaves_data()
{
    QTest::addColumn<int>("processes");
    QTest::addColumn<bool>("lockFile");
    QTest::addColumn<bool>("mixed");
    for (const int n : {2, 3, 4}) {
        QTest::addRow("%d processes, lock file", n) << n << true << false;
        QTest::addRow("%d processes, no lock file", n) << n << false << false;
    }
    // Every other process may make the lock file there (it is the folder's owner):
    // those that can and those that cannot still take turns.
    QTest::addRow("2 processes, one can make the lock file") << 2 << false << true;
    QTest::addRow("4 processes, two can make the lock file") << 4 << false << true;
}

// Windows closing at the same moment, each in a process of its own: every process
// loads the same file, adds a couple of its own, and all of them save at once, in a
// folder that takes the lock file and in one that refuses every new file (the
// settings file itself may be written). Every couple is kept in every round.
void TestSettings::concurrentSaves()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_WASM)
    QFETCH(int, processes);
    QFETCH(bool, lockFile);
    QFETCH(bool, mixed);
    if (mixed && !ChildRunsAsOtherUser({std::nullopt, true}))
        QSKIP("needs children of two users");
    QTemporaryDir dir(FolderForChildTemplate());
    const QDir where(dir.path());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    // An archive of some size, so that one save takes long enough to meet another.
    QString archive;
    for (int i = 1; i <= 2000; ++i)
        archive += u"Vanha%1 + Pari\r\n"_s.arg(i);
    const QStringList oldLines = SplitLines(archive);
    const QByteArray initial = FormatSettingsBytes({1, archive});
    QVERIFY(WriteBytes(path, initial));
    OpenFolderToChild(dir.path(), lockFile);

    constexpr int Rounds = 20;
    int roundsLost = 0;
    int couplesLost = 0;
    for (int round = 1; round <= Rounds; ++round) {
        QVERIFY(WriteBytes(path, initial));
        int loaded[2];
        int release[2];
        QVERIFY(pipe(loaded) == 0 && pipe(release) == 0);
        std::vector<qint64> children;
        for (int i = 1; i <= processes; ++i) {
            children.push_back(StartChild(
                [&, i] {
                    ::close(loaded[0]);
                    ::close(release[1]);
                    WindowState state;
                    LoadSettings(state, where);
                    state.archive99Text += u"Uusi%1 + Kierros%2\r\n"_s.arg(i).arg(round);
                    // Loaded: tell the test, then wait until it lets every process go.
                    const char byte = 1;
                    if (::write(loaded[1], &byte, 1) != 1)
                        return false;
                    char got;
                    while (::read(release[0], &got, 1) < 0 && errno == EINTR) {}
                    return SaveSettings(state, where, {});
                },
                {std::nullopt, !mixed || i % 2 == 1}));
        }
        ::close(loaded[1]);
        ::close(release[0]);
        for (int i = 0; i < processes; ++i) {
            char got;
            QCOMPARE(::read(loaded[0], &got, 1), ssize_t(1));
        }
        ::close(release[1]); // every child wakes at once
        ::close(loaded[0]);
        int saved = 0;
        for (const qint64 child : children)
            saved += WaitForChild(child) == std::optional<bool>(true);
        QCOMPARE(saved, processes);

        const ParsedSettings now = ParseSettingsBytes(FileBytes(path));
        QVERIFY(now.wellFormed);
        const QStringList lines = SplitLines(now.record.archive99Text);
        const QSet<QString> held(lines.cbegin(), lines.cend());
        QCOMPARE(held.size(), lines.size()); // nothing twice
        QVERIFY(held.contains(QSet<QString>(oldLines.cbegin(), oldLines.cend())));
        int lost = 0;
        for (int i = 1; i <= processes; ++i)
            lost += !held.contains(u"Uusi%1 + Kierros%2"_s.arg(i).arg(round));
        QVERIFY(!QFile::exists(dir.filePath(u"hurmila.ini.bak"_s)));
        couplesLost += lost;
        roundsLost += lost > 0;
    }
    CloseFolder(dir.path());
    qInfo("%d processes, %s: %d of %d rounds lost a couple, %d of %d couples lost", processes,
          lockFile ? "lock file" : "no lock file", roundsLost, Rounds, couplesLost, Rounds * processes);
    QCOMPARE(roundsLost, 0);
#else
    QSKIP("needs forked child processes");
#endif
}

// A close that changed nothing writes nothing: the file is the one that was loaded,
// not a new copy. One that another window replaced meanwhile is read again and merged.
void TestSettings::unchangedFileIsNotRewritten()
{
    QTemporaryDir dir;
    const QDir where(dir.path());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QVERIFY(WriteBytes(path, "0,\"a + b\r\n\"\r\n"));
    WindowState state;
    LoadSettings(state, where);
    const std::optional<FileIdentity> loaded = IdentityOfFile(path);
    QVERIFY(SaveSettings(state, where, {}));
    QCOMPARE(IdentityOfFile(path), loaded);

    QVERIFY(WriteBytes(path, "0,\"a + b\r\nx + y\r\n\"\r\n")); // another window's save
    state.archive99Text += u"c + d\r\n"_s;
    QVERIFY(SaveSettings(state, where, {}));
    QCOMPARE(FileBytes(path), QByteArray("0,\"a + b\r\nx + y\r\nc + d\r\n\"\r\n"));
}

// A settings file far larger than any archive is not read (nothing of it is held in
// memory) and, like any file that cannot be read, never replaced.
void TestSettings::hugeFileIsNeverReplaced()
{
#ifdef Q_OS_WASM
    QSKIP("the page's file system stores every byte of a sparse file");
#endif
    QTemporaryDir dir;
    const QDir where(dir.path());
    QFile huge(dir.filePath(u"hurmila.ini"_s));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(SettingsFileMaxBytes + 1)); // sparse: no disk used
    huge.close();

    WindowState state;
    QVERIFY(LoadSettings(state, where));
    QVERIFY(state.loaded.settingsUnreadable);
    QCOMPARE(state.archive99Text, QString());
    state.archive99Text += u"a + b\r\n"_s;
    Messages messages;
    QVERIFY(!SaveSettings(state, where, messages.sink()));
    QCOMPARE(messages.shown, QStringList{u"Asetuksia ei voitu tallentaa tiedostoon 'hurmila.ini'."_s});
    QCOMPARE(QFileInfo(huge).size(), SettingsFileMaxBytes + 1);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
