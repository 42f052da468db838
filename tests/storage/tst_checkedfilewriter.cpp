// The checked writer under real faults: a file-size limit that cuts a write short
// (as a full disk or a quota does), a folder that refuses the temporary file, and a
// write given up half way. The faults are made for real in a child process.
#include "storage/checkedfilewriter.h"
#include "support/childprocess.h"
#include "support/filebytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Lies between the old file of 3000 bytes and the new contents of 12000 and 200000, so the old one
// fits and each new one is cut short.
constexpr qint64 SizeLimit = 8192;

// Lines of 100 bytes, the last of each a line feed. Old and new content use different letters, so
// a mixture of both can't pass for either.
QByteArray Content(char fill, qsizetype size)
{
    QByteArray bytes(size, fill);
    for (qsizetype i = 99; i < size; i += 100)
        bytes[i] = '\n';
    return bytes;
}

} // namespace

class TestCheckedFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void shortWriteKeepsOldFile_data();
    void shortWriteKeepsOldFile();
    void folderRefusesTemporaryFile_data();
    void folderRefusesTemporaryFile();
    void piecesAndCancel();
};

// Qt Test calls this before each test function and each row, and a skip here skips that run.
// piecesAndCancel causes no faults and runs everywhere.
void TestCheckedFileWriter::init()
{
    if (!ChildProcessesSupported() && QByteArray(QTest::currentTestFunction()) != "piecesAndCancel")
        QSKIP("needs a forked child process");
}

void TestCheckedFileWriter::shortWriteKeepsOldFile_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("folderWritable");
    // A small file stays in the device's buffer until the commit; a large one
    // reaches the disk while it is written.
    QTest::newRow("small file") << qsizetype(12000) << true;
    QTest::newRow("large file") << qsizetype(200000) << true;
    // With the folder closed to new files the writer has to write over hurmila.ini itself, and the
    // old content must still be there after the failure.
    QTest::newRow("small file, written in place") << qsizetype(12000) << false;
    QTest::newRow("large file, written in place") << qsizetype(200000) << false;
}

void TestCheckedFileWriter::shortWriteKeepsOldFile()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, folderWritable);
    QTemporaryDir dir(FolderForChildTemplate());
    const QString path = dir.filePath(u"hurmila.ini"_s);
    const QByteArray old = Content('v', 3000);
    QVERIFY(WriteBytes(path, old));
    OpenFolderToChild(dir.path(), folderWritable);

    const QByteArray bytes = Content('u', size);
    // The result is turned round: true means that the write was refused. The limit is set in the
    // child, so the test's own writes are not cut.
    const std::optional<bool> refused = RunInChild([&] { return !WriteFileBytes(path, bytes); },
                                                   {SizeLimit, !folderWritable});
    CloseFolder(dir.path());
    QCOMPARE(refused, std::optional<bool>(true));
    // Neither a cut file nor a part of the new content may remain.
    QCOMPARE(FileBytes(path), old);
    // Hidden files are listed too, so that a leftover temporary file would show whatever its name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"hurmila.ini"_s});
}

void TestCheckedFileWriter::folderRefusesTemporaryFile_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("written");
    QTest::newRow("new content longer") << QByteArray("0,\"\"\r\n") << QByteArray("1,\"a + b\r\n\"\r\n") << true;
    // The old file has 13 bytes and the new content 6. Writing in place must also shorten the
    // file, or the last 7 old bytes would stay behind the new record.
    QTest::newRow("new content shorter") << QByteArray("1,\"a + b\r\n\"\r\n") << QByteArray("0,\"\"\r\n") << true;
    // An empty old content means that no file is made. Writing in place needs a file that exists,
    // so this write has to fail.
    QTest::newRow("no file to write into") << QByteArray() << QByteArray("1,\"\"\r\n") << false;
}

void TestCheckedFileWriter::folderRefusesTemporaryFile()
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
    // Root may create files in a folder whatever its permissions, so without this the folder would
    // refuse nothing when the tests run as root.
    limits.unprivileged = true;
    const std::optional<bool> result = RunInChild([&] { return WriteFileBytes(path, bytes); }, limits);
    CloseFolder(dir.path());
    QCOMPARE(result, std::optional<bool>(written));
    // FileBytes answers "<missing>" for a file that is not there, so the last row also checks that
    // the failed write created none.
    QCOMPARE(FileBytes(path), written ? bytes : (old.isEmpty() ? QByteArray("<missing>") : old));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), old.isEmpty() ? 0 : 1);
}

void TestCheckedFileWriter::piecesAndCancel()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tulokset.txt"_s);
    QVERIFY(WriteBytes(path, "vanha\r\n"));

    {
        // The block ends the writer's life before the file is compared, since giving up happens in
        // its destructor.
        CheckedFileWriter writer(path);
        QVERIFY(writer.open());
        QVERIFY(writer.write("1. a + b = 99\r\n"));
        // Given up without a commit: nothing changes.
    }
    QCOMPARE(FileBytes(path), QByteArray("vanha\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"tulokset.txt"_s});

    CheckedFileWriter writer(path);
    QVERIFY(writer.open());
    // The pieces are joined as they come, with nothing put between them, and replace the old
    // content at the commit.
    QVERIFY(writer.write("1. a + b = 99\r\n"));
    QVERIFY(writer.write("2. c + d = 07\r\n"));
    QVERIFY(writer.write("\r\n"));
    QVERIFY(writer.commit());
    QCOMPARE(FileBytes(path), QByteArray("1. a + b = 99\r\n2. c + d = 07\r\n\r\n"));
    QVERIFY(!writer.commit()); // one commit per open
}

QTEST_APPLESS_MAIN(TestCheckedFileWriter)
#include "tst_checkedfilewriter.moc"
