#include "storage/filelock.h"
#include "support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <thread>

#if defined(Q_OS_UNIX) && !defined(Q_OS_WASM)
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Another window's lock on `path`, taken on a thread of its own (Windows' named
// mutexes belong to a thread) and held until `letGo` is set.
class OtherHolder
{
public:
    OtherHolder(const QString &path, FileLock::Open how)
    {
        std::promise<FileLock::Attempt> taken;
        m_thread = std::thread([this, path, how, &taken] {
            FileLock lock;
            taken.set_value(lock.tryLock(path, how));
            m_letGo.get_future().wait();
        });
        m_attempt = taken.get_future().get();
    }
    ~OtherHolder()
    {
        m_letGo.set_value();
        m_thread.join();
    }
    FileLock::Attempt attempt() const { return m_attempt; }

private:
    std::promise<void> m_letGo;
    std::thread m_thread;
    FileLock::Attempt m_attempt = FileLock::Attempt::Unavailable;
};

// What the hook between a file's open and its lock does to the file, once.
enum class Meanwhile { Replaced, Removed };
Meanwhile g_meanwhile = Meanwhile::Replaced;
int g_opened = 0;

void ChangeOnce(const QString &path)
{
    if (g_opened++ > 0)
        return;
        // The old file stays reachable, under a second name, to see whether it is held.
#if defined(Q_OS_UNIX) && !defined(Q_OS_WASM)
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(path + u".vanha"_s).constData()) != 0)
        return;
#endif
    QFile::remove(path);
    if (g_meanwhile == Meanwhile::Replaced) {
        if (WriteBytes(path + u".uusi"_s, "1,\"uusi\"\r\n"))
            QFile::rename(path + u".uusi"_s, path);
    }
}

} // namespace

class TestFileLock : public QObject
{
    Q_OBJECT

private slots:
    void attempts_data();
    void attempts();
    void heldIsBusy_data();
    void heldIsBusy();
    void replacedFileIsLockedAgain();
    void replacedBetweenOpenAndLock_data();
    void replacedBetweenOpenAndLock();
};

void TestFileLock::attempts_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("attempt");
    using A = FileLock::Attempt;
    using O = FileLock::Open;
    QTest::newRow("lock file made") << u"nothing"_s << int(O::LockFile) << int(A::Locked);
    QTest::newRow("existing file") << u"file"_s << int(O::File) << int(A::Locked);
    // Where the lock is the open file's (Unix): what is no regular file cannot be
    // locked. (On Windows the file's own lock is a mutex named after it; on a page
    // every lock succeeds.)
#if defined(Q_OS_UNIX) && !defined(Q_OS_WASM)
    QTest::newRow("missing file, not made") << u"nothing"_s << int(O::File) << int(A::Unavailable);
    QTest::newRow("a folder in the way") << u"folder"_s << int(O::File) << int(A::Unavailable);
    QTest::newRow("a folder at the lock file") << u"folder"_s << int(O::LockFile) << int(A::Unavailable);
    QTest::newRow("a link at the lock file") << u"link"_s << int(O::LockFile) << int(A::Unavailable);
    QTest::newRow("a FIFO at the file") << u"fifo"_s << int(O::File) << int(A::Unavailable);
#endif
}

// What one attempt makes of what it finds at the path. A link at the lock file's path
// is neither followed (its target is not made) nor removed; a FIFO does not hold the
// attempt up (a blocking open would wait for a writer for ever).
void TestFileLock::attempts()
{
    QFETCH(QString, what);
    QFETCH(int, how);
    QFETCH(int, attempt);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QString target = dir.filePath(u"elsewhere"_s);
    if (what == u"file")
        QVERIFY(WriteBytes(path, "1,\"\"\r\n"));
    else if (what == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(u"hurmila.ini"_s));
    else if (what == u"link")
        QVERIFY(QFile::link(target, path));
#if defined(Q_OS_UNIX) && !defined(Q_OS_WASM)
    else if (what == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif

    FileLock lock;
    QCOMPARE(int(lock.tryLock(path, FileLock::Open(how))), attempt);
    QCOMPARE(lock.isLocked(), attempt == int(FileLock::Attempt::Locked));
    if (what == u"link") {
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(!QFileInfo::exists(target));
    }
    lock.unlockAndRemove();
    if (what == u"link")
        QVERIFY(QFileInfo(path).isSymLink());
}

void TestFileLock::heldIsBusy_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("lock file") << int(FileLock::Open::LockFile);
    QTest::newRow("the file itself") << int(FileLock::Open::File);
}

// A lock another holds is busy, not unavailable: the save waits for it.
void TestFileLock::heldIsBusy()
{
#ifdef Q_OS_WASM
    QSKIP("a page's lock always succeeds: there is nobody to take turns with");
#endif
    QFETCH(int, how);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QVERIFY(WriteBytes(path, "1,\"\"\r\n"));
    {
        const OtherHolder other(path, FileLock::Open(how));
        QCOMPARE(other.attempt(), FileLock::Attempt::Locked);
        FileLock lock;
        QCOMPARE(lock.tryLock(path, FileLock::Open(how)), FileLock::Attempt::Busy);
        QVERIFY(!lock.isLocked());
    }
    FileLock lock;
    QCOMPARE(lock.tryLock(path, FileLock::Open(how)), FileLock::Attempt::Locked);
}

// A save that replaced the file puts a new one in its place: a lock on the path is
// then the new file's, free, although the old one is still held.
void TestFileLock::replacedFileIsLockedAgain()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_WASM)
    QSKIP("the lock is on the open file only on Unix (elsewhere a mutex, or none)");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QVERIFY(WriteBytes(path, "1,\"vanha\"\r\n"));
    const OtherHolder other(path, FileLock::Open::File);
    QCOMPARE(other.attempt(), FileLock::Attempt::Locked);
    const QString fresh = dir.filePath(u"uusi"_s);
    QVERIFY(WriteBytes(fresh, "1,\"uusi\"\r\n"));
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(fresh, path));

    FileLock lock;
    QCOMPARE(lock.tryLock(path, FileLock::Open::File), FileLock::Attempt::Locked);
}

void TestFileLock::replacedBetweenOpenAndLock_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("meanwhile");
    QTest::addColumn<int>("attempt");
    using A = FileLock::Attempt;
    using O = FileLock::Open;
    QTest::newRow("file replaced") << int(O::File) << int(Meanwhile::Replaced) << int(A::Locked);
    QTest::newRow("lock file replaced") << int(O::LockFile) << int(Meanwhile::Replaced) << int(A::Locked);
    QTest::newRow("lock file removed: made again") << int(O::LockFile) << int(Meanwhile::Removed) << int(A::Locked);
    QTest::newRow("file removed: nothing to lock") << int(O::File) << int(Meanwhile::Removed) << int(A::Unavailable);
}

// Another save puts a new file in the path's place (or removes it) after the attempt
// opened the old one and before it locked it: the attempt lets the old file go and
// locks what the path names now, never a file that no longer has that name.
void TestFileLock::replacedBetweenOpenAndLock()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_WASM)
    QSKIP("the lock is on the open file only on Unix (elsewhere a mutex, or none)");
#endif
    QFETCH(int, how);
    QFETCH(int, meanwhile);
    QFETCH(int, attempt);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QVERIFY(WriteBytes(path, "1,\"vanha\"\r\n"));
    g_meanwhile = Meanwhile(meanwhile);
    g_opened = 0;
    FileLock::setOpenedHookForTests(ChangeOnce);
    FileLock lock;
    const FileLock::Attempt got = lock.tryLock(path, FileLock::Open(how));
    FileLock::setOpenedHookForTests(nullptr);
    QCOMPARE(int(got), attempt);

    FileLock old;
    QCOMPARE(old.tryLock(path + u".vanha"_s, FileLock::Open::File), FileLock::Attempt::Locked);
    if (got == FileLock::Attempt::Locked) {
        QCOMPARE(g_opened, 2);
        FileLock other;
        QCOMPARE(other.tryLock(path, FileLock::Open::File), FileLock::Attempt::Busy);
    }
}

QTEST_GUILESS_MAIN(TestFileLock)
#include "tst_filelock.moc"
