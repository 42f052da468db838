// The checked writer under real faults: a file-size limit that cuts a write short
// (as a full disk or a quota does), a folder that refuses the temporary file, a file
// written in place while another writer changes it, and a write given up half way.
// The faults are made for real in a child process. Then the checked reader: what
// it tells apart, and its size limit.
#include "storage/fileio.h"
#include "support/childprocess.h"
#include "support/filebytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 SizeLimit = 8192;

QByteArray Content(char fill, qsizetype size)
{
    QByteArray bytes(size, fill);
    for (qsizetype i = 99; i < size; i += 100)
        bytes[i] = '\n';
    return bytes;
}

} // namespace

class TestFileIo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void shortWriteKeepsOldFile_data();
    void shortWriteKeepsOldFile();
    void folderRefusesTemporaryFile_data();
    void folderRefusesTemporaryFile();
    void inPlaceEndsWithTheNewContent_data();
    void inPlaceEndsWithTheNewContent();
    void piecesAndCancel();
    void readFileBytes_data();
    void readFileBytes();
    void readFileBytesOfAnUnreadableFile();
};

void TestFileIo::init()
{
    const QByteArray test(QTest::currentTestFunction());
    if (!ChildProcessesSupported() && test != "piecesAndCancel" && test != "readFileBytes")
        QSKIP("needs a forked child process");
}

void TestFileIo::shortWriteKeepsOldFile_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("folderWritable");
    // A small file stays in the device's buffer until the commit; a large one
    // reaches the disk while it is written.
    QTest::newRow("small file") << qsizetype(12000) << true;
    QTest::newRow("large file") << qsizetype(200000) << true;
    QTest::newRow("small file, written in place") << qsizetype(12000) << false;
    QTest::newRow("large file, written in place") << qsizetype(200000) << false;
}

void TestFileIo::shortWriteKeepsOldFile()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, folderWritable);
    QTemporaryDir dir(FolderForChildTemplate());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray old = Content('v', 3000);
    QVERIFY(WriteBytes(path, old));
    OpenFolderToChild(dir.path(), folderWritable);

    const QByteArray bytes = Content('u', size);
    const std::optional<bool> refused = RunInChild([&] { return !WriteFileBytes(path, bytes); },
                                                   {SizeLimit, !folderWritable});
    CloseFolder(dir.path());
    QCOMPARE(refused, std::optional<bool>(true));
    QCOMPARE(FileBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"hurmila.ini"_s});
}

void TestFileIo::folderRefusesTemporaryFile_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("written");
    QTest::newRow("new content longer") << QByteArray("0,\"\"\r\n") << QByteArray("1,\"a + b\r\n\"\r\n") << true;
    QTest::newRow("new content shorter") << QByteArray("1,\"a + b\r\n\"\r\n") << QByteArray("0,\"\"\r\n") << true;
    QTest::newRow("no file to write into") << QByteArray() << QByteArray("1,\"\"\r\n") << false;
}

void TestFileIo::folderRefusesTemporaryFile()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, written);
    QTemporaryDir dir(FolderForChildTemplate());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    if (!old.isEmpty())
        QVERIFY(WriteBytes(path, old));
    OpenFolderToChild(dir.path(), false);

    ChildLimits limits;
    limits.unprivileged = true;
    const std::optional<bool> result = RunInChild([&] { return WriteFileBytes(path, bytes); }, limits);
    CloseFolder(dir.path());
    QCOMPARE(result, std::optional<bool>(written));
    QCOMPARE(FileBytes(path), written ? bytes : (old.isEmpty() ? QByteArray("<missing>") : old));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), old.isEmpty() ? 0 : 1);
}

// In a folder that refuses the temporary file the file is written in place. Another
// writer (a window that went ahead while this one waited) may make it longer between
// this writer's open and its commit: the file must still end where this writer's
// content does, with no byte of the other's left behind it.
void TestFileIo::inPlaceEndsWithTheNewContent_data()
{
    QTest::addColumn<bool>("otherOpensFirst");
    QTest::newRow("a longer file written between open and commit") << false;
    QTest::newRow("two writers open at once, the longer one commits first") << true;
}

void TestFileIo::inPlaceEndsWithTheNewContent()
{
    QFETCH(bool, otherOpensFirst);
    QTemporaryDir dir(FolderForChildTemplate());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    QVERIFY(WriteBytes(path, "0,\"\"\r\n"));
    OpenFolderToChild(dir.path(), false);

    const QByteArray longer("1,\"a + b\r\nc + d\r\ne + f\r\n\"\r\n");
    const QByteArray ours("1,\"a + b\r\n\"\r\n");
    ChildLimits limits;
    limits.unprivileged = true;
    const std::optional<bool> written = RunInChild(
        [&] {
            CheckedFileWriter other(path);
            if (otherOpensFirst && !other.open())
                return false;
            CheckedFileWriter writer(path);
            if (!writer.open())
                return false;
            const bool between = otherOpensFirst ? other.write(longer) && other.commit() : WriteFileBytes(path, longer);
            return between && writer.write(ours) && writer.commit();
        },
        limits);
    CloseFolder(dir.path());
    QCOMPARE(written, std::optional<bool>(true));
    QCOMPARE(FileBytes(path), ours);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"hurmila.ini"_s});
}

void TestFileIo::piecesAndCancel()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tulokset.txt"_s);
    QVERIFY(WriteBytes(path, "vanha\r\n"));

    {
        CheckedFileWriter writer(path);
        QVERIFY(writer.open());
        QVERIFY(writer.write("1. a + b = 99\r\n"));
        // Given up without a commit: nothing changes.
    }
    QCOMPARE(FileBytes(path), QByteArray("vanha\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"tulokset.txt"_s});

    CheckedFileWriter writer(path);
    QVERIFY(writer.open());
    QVERIFY(writer.write("1. a + b = 99\r\n"));
    QVERIFY(writer.write("2. c + d = 07\r\n"));
    QVERIFY(writer.write("\r\n"));
    QVERIFY(writer.commit());
    QCOMPARE(FileBytes(path), QByteArray("1. a + b = 99\r\n2. c + d = 07\r\n\r\n"));
    QVERIFY(!writer.commit()); // one commit per open
}

using ReadStatus = FileBytesRead::Status;
Q_DECLARE_METATYPE(ReadStatus)

void TestFileIo::readFileBytes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<ReadStatus>("status");
    constexpr qint64 limit = 3 * 1024 * 1024;
    QTest::newRow("missing") << u"missing"_s << qint64(0) << ReadStatus::Missing;
    QTest::newRow("a symbolic link to nothing") << u"dangling link"_s << qint64(0) << ReadStatus::Missing;
    QTest::newRow("a folder") << u"folder"_s << qint64(0) << ReadStatus::Unreadable;
    QTest::newRow("empty") << u"file"_s << qint64(0) << ReadStatus::Read;
    QTest::newRow("several reads long, at the limit") << u"file"_s << limit << ReadStatus::Read;
    QTest::newRow("through a symbolic link") << u"link"_s << qint64(5000) << ReadStatus::Read;
    QTest::newRow("a byte over the limit") << u"file"_s << limit + 1 << ReadStatus::TooLarge;
    // Sparse: the file costs no disk, and is refused before a byte of it is read.
    QTest::newRow("2 GB") << u"sparse"_s << (qint64(2) << 30) << ReadStatus::TooLarge;
}

void TestFileIo::readFileBytes()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(ReadStatus, status);
    constexpr qint64 limit = 3 * 1024 * 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila1.lst"_s);
    const QString target = dir.filePath(u"target.lst"_s);
    const QByteArray bytes = Content('n', kind == u"sparse"_s ? 0 : size);
    if (kind == u"file"_s)
        QVERIFY(WriteBytes(path, bytes));
    if (kind == u"link"_s || kind == u"dangling link"_s) {
#ifndef Q_OS_UNIX
        QSKIP("QFile::link makes a shortcut here");
#endif
        if (kind == u"link"_s)
            QVERIFY(WriteBytes(target, bytes));
        if (!QFile::link(target, path))
            QSKIP("no symbolic links here");
    }
    if (kind == u"folder"_s)
        QVERIFY(QDir(dir.path()).mkdir(u"hurmila1.lst"_s));
    if (kind == u"sparse"_s) {
#ifdef Q_OS_WASM
        QSKIP("a page's file system holds every byte of a file: no sparse files");
#endif
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size));
    }

    const FileBytesRead read = ReadFileBytes(path, limit);
    QCOMPARE(read.status, status);
    QCOMPARE(read.bytes, status == ReadStatus::Read ? bytes : QByteArray());
}

// A file that is there but may not be read is told apart from a missing one.
void TestFileIo::readFileBytesOfAnUnreadableFile()
{
    QTemporaryDir dir(FolderForChildTemplate());
    const QString path = dir.filePath(u"hurmila1.lst"_s);
    QVERIFY(WriteBytes(path, "Maija\r\n"));
    OpenFolderToChild(dir.path(), false);
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    ChildLimits limits;
    limits.unprivileged = true;
    const std::optional<bool> unreadable = RunInChild(
        [&] {
            const FileBytesRead read = ReadFileBytes(path, 1024);
            return read.status == ReadStatus::Unreadable && read.bytes.isEmpty();
        },
        limits);
    CloseFolder(dir.path());
    QCOMPARE(unreadable, std::optional<bool>(true));
}

QTEST_APPLESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
