// The archive as a file of its own: the export's bytes, and what a file brought in
// gives (couples or a refusal).
#include "storage/archivefile.h"
#include "storage/settingsrecord.h"
#include "storage/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The format is tested on bytes in memory; the disk is used only for what can go wrong before
// there are bytes to look at.
class TestArchiveFile : public QObject
{
    Q_OBJECT

private slots:
    void exportBytes();
    void import_data();
    void import();
    void importFromDisk_data();
    void importFromDisk();
};

// UTF-8 without a mark, every line ended by CR LF whatever ended it in the archive,
// empty lines left out; and read back as the same couples.
void TestArchiveFile::exportBytes()
{
    // Has a CR LF, a lone LF, an empty line and a lone CR at the end. The letter Ł does not exist
    // in Windows-1252, so the export can't fall back to that encoding.
    const QString archive = u"Matti + Maija\r\nPäivi + Öljy\n\r\nŁukasz + Anna\r"_s;
    const QByteArray bytes = ArchiveExportBytes(archive);
    QCOMPARE(bytes, "Matti + Maija\r\nP\xC3\xA4ivi + \xC3\x96ljy\r\n\xC5\x81ukasz + Anna\r\n");
    QCOMPARE(ArchiveImportOfBytes(bytes, u"a.txt"_s).couples,
             (QStringList{u"Matti + Maija"_s, u"Päivi + Öljy"_s, u"Łukasz + Anna"_s}));
    // An empty archive gives no bytes at all, not a single line break.
    QCOMPARE(ArchiveExportBytes(u""_s), QByteArray());
}

void TestArchiveFile::import_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("couples");
    QTest::addColumn<QString>("error");

    const QStringList two{u"Päivi + Öljy"_s, u"Matti \"Masa\" + Maija"_s};
    // The quotation marks are part of a name in a plain list and must come through unchanged, as
    // they must from a settings record, where they also enclose the archive.
    QTest::newRow("list, UTF-8") << QByteArray("P\xC3\xA4ivi + \xC3\x96ljy\r\n\r\nMatti \"Masa\" + Maija") << u"a.txt"_s
                                 << two << QString();
    QTest::newRow("list, Windows-1252, LF")
        << QByteArray("P\xE4ivi + \xD6ljy\nMatti \"Masa\" + Maija\n") << u"a.txt"_s << two << QString();
    // Another folder's settings file: its archive, not its record's lines.
    QTest::newRow("hurmila.ini, Windows-1252")
        << FormatSettingsBytes({1, two.join(u"\r\n"_s) + u"\r\n"_s}) << u"hurmila.ini"_s << two << QString();
    // The name ends in .txt, so a settings record has to be recognised by its content. Its
    // greeting number, here 0, plays no part.
    QTest::newRow("hurmila.ini, UTF-8 with mark") << FormatSettingsBytes({0, u"Łukasz + Anna\r\n"_s}) << u"vanha.txt"_s
                                                  << QStringList{u"Łukasz + Anna"_s} << QString();
    // The closing quotation mark is missing, and the text up to the end is taken as the archive.
    QTest::newRow("damaged .ini: what can be salvaged")
        << QByteArray("1,\"Matti + Maija\r\n") << u"hurmila.ini"_s << QStringList{u"Matti + Maija"_s} << QString();

    // The length is given because the literal contains zero bytes: without it the array would end
    // after 8 of the 16 bytes and hold none of them.
    QTest::newRow("a zero byte: no text") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << u"kuva.png"_s
                                          << QStringList() << u"Tiedosto 'kuva.png' ei ole tekstitiedosto."_s;
    // In UTF-16 each plain Latin letter brings a zero byte with it, and the refusal is the same as
    // for a picture.
    QTest::newRow("UTF-16: no text") << QByteArray("\xFF\xFEM\0a\0", 6) << u"a.txt"_s << QStringList()
                                     << u"Tiedosto 'a.txt' ei ole tekstitiedosto."_s;
    // Readable text without a couple is refused too, so an empty result comes with a reason.
    QTest::newRow("no couples") << QByteArray("\r\n\r\n") << u"tyhjä.txt"_s << QStringList()
                                << u"Tiedostossa 'tyhjä.txt' ei ole yhtään paria."_s;
    // Exactly at the limit, which is still accepted; the row after the next adds one character.
    const QByteArray longest(MaxCoupleLineLength, 'a');
    QTest::newRow("the longest line") << longest + "\r\n"
                                      << u"a.txt"_s << QStringList{QString::fromLatin1(longest)} << QString();
    // The first line is a good couple, but it is not taken either: an import is all or nothing.
    // The message counts lines from 1.
    QTest::newRow("a line over the limit: nothing taken")
        << "Matti + Maija\r\n" + longest + "a\r\n"
        << u"a.txt"_s << QStringList()
        << u"Tiedoston 'a.txt' rivi 2 on liian pitkä pariksi: nimessä voi olla enintään 32767 merkkiä."_s;
}

void TestArchiveFile::import()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QStringList, couples);
    QFETCH(QString, error);
    // The name is passed beside the bytes because the error texts quote it.
    const ArchiveImport read = ArchiveImportOfBytes(bytes, name);
    QCOMPARE(read.couples, couples);
    QCOMPARE(read.error, error);
}

void TestArchiveFile::importFromDisk_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("error");
    QTest::newRow("a file") << u"file"_s << QString();
    // The messages show the bare name without its folder, here as in the rows below.
    QTest::newRow("a folder") << u"folder"_s << u"'kansio' ei ole tiedosto, josta voisi lukea arkiston."_s;
    QTest::newRow("missing") << u"missing"_s << u"Tiedostoa 'poissa.txt' ei löydy."_s;
    QTest::newRow("over the limit (sparse)") << u"large"_s << u"Tiedosto 'suuri.txt' on liian suuri arkistoksi."_s;
}

void TestArchiveFile::importFromDisk()
{
    QFETCH(QString, what);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    if (what == u"file") {
        path = dir.filePath(u"parit.txt"_s);
        QFile file(path);
        // 13 characters and CR LF make 15 bytes; a short write would otherwise look like a fault
        // of the import.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("Matti + Maija\r\n") == 15);
    } else if (what == u"folder") {
        path = dir.filePath(u"kansio"_s);
        QVERIFY(QDir().mkdir(path));
    } else if (what == u"missing") {
        // Only the path is made, no file.
        path = dir.filePath(u"poissa.txt"_s);
    } else {
        path = dir.filePath(u"suuri.txt"_s);
        QFile file(path);
        // One byte over the limit is the smallest size refused. The file reads as zero bytes,
        // which would be turned down as no text, so the expected message also shows that the size
        // is checked before the content.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(SettingsFileMaxBytes + 1));
    }
    const ArchiveImport read = ReadArchiveImport(path);
    QCOMPARE(read.error, error);
    QCOMPARE(read.couples, error.isEmpty() ? QStringList{u"Matti + Maija"_s} : QStringList());
}

QTEST_GUILESS_MAIN(TestArchiveFile)
#include "tst_archivefile.moc"
