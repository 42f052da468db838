/*
 * Checks the conversion between text and file bytes, the splitting into lines, and the replacing
 * of whole files. Text that fits Windows-1252 is written with one byte a character, and other text
 * as UTF-8 behind a byte-order mark. Reading goes by the mark first and then by whether the bytes
 * are valid UTF-8. Test functions with a _data partner run once for each of its rows, and those
 * that touch files use a temporary folder of their own.
 */
#include "storage/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void encoding_data();
    void encoding();
    void reading_data();
    void reading();
    void everyByteRoundTrips();
    void piecesEncodeAsOneText();
    void characterAtEveryPlace_data();
    void characterAtEveryPlace();
    void splitLines_data();
    void splitLines();
    void writeReplacesWhole();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
};

// Each row is checked in both directions, so only bytes that the encoder itself produces belong
// here. UTF-8 without a mark is read but not written, and is covered by reading_data.
void TestTextFile::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ASCII with CR LF") << u"Matti + Maija\r\n"_s << QByteArray("Matti + Maija\r\n");
    QTest::newRow("Finnish letters") << u"Äö å"_s << QByteArray("\xC4\xF6 \xE5");
    QTest::newRow("euro and quotes") << u"€„”"_s << QByteArray("\x80\x84\x94");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("a letter outside the code page") << u"Łukasz"_s << QByteArray("\xEF\xBB\xBF\xC5\x81ukasz");
    QTest::newRow("one stray character makes all UTF-8") << u"ä ☺"_s << QByteArray("\xEF\xBB\xBF\xC3\xA4 \xE2\x98\xBA");
}

void TestTextFile::encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EncodeFileText(text), bytes);
    QCOMPARE(DecodeFileText(bytes), text);
}

void TestTextFile::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    const int codePage = int(FileEncoding::CodePage);
    const int utf8 = int(FileEncoding::Utf8);
    const int marked = int(FileEncoding::Utf8WithMark);

    // Pure ASCII is valid in both encodings and counts as the code page.
    QTest::newRow("plain ASCII") << QByteArray("Matti + Maija\r\n") << u"Matti + Maija\r\n"_s << codePage;
    QTest::newRow("empty") << QByteArray() << QString() << codePage;
    QTest::newRow("Windows-1252 letters") << QByteArray("M\xE4tti \xC5sa") << u"Mätti Åsa"_s << codePage;
    QTest::newRow("UTF-8 without a mark") << QByteArray("M\xC3\xA4tti \xC3\x85sa\r\n") << u"Mätti Åsa\r\n"_s << utf8;
    QTest::newRow("UTF-8 beyond the code page")
        << QByteArray("\xC5\x81ukasz \xE2\x98\xBA \xF0\x9F\x98\x80") << u"Łukasz ☺ 😀"_s << utf8;
    QTest::newRow("UTF-8 after a mark") << QByteArray("\xEF\xBB\xBF"
                                                      "M\xC3\xA4tti")
                                        << u"Mätti"_s << marked;
    // One bad byte decides for the whole text: the valid pair C3 A4 is then read as two
    // characters, Ã and ¤, instead of ä.
    QTest::newRow("UTF-8 and one stray Windows-1252 letter")
        << QByteArray("M\xC3\xA4tti \xE4") << u"MÃ¤tti ä"_s << codePage;
    QTest::newRow("sequence cut at the end") << QByteArray("Matti \xC3") << u"Matti Ã"_s << codePage;
    QTest::newRow("continuation byte alone") << QByteArray("\x80 + \xA4") << u"€ + ¤"_s << codePage;
    // Decoded loosely, C0 AF would give 2F, a slash. UTF-8 allows only the shortest form, so the
    // bytes fall back to the code page.
    QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << u"À¯"_s << codePage;
    QTest::newRow("overlong three-byte form") << QByteArray("\xE0\x80\xAF") << u"à€¯"_s << codePage;
    // These bytes would give U+D800, half of a surrogate pair, which UTF-8 may not hold.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << u"í\u00A0€"_s << codePage;
    // The first value past the end of Unicode, 110000 in hex. Byte 90 has no Windows-1252
    // character and is read as U+0090.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << u"ô\u0090€€"_s << codePage;
}

// Bytes without a byte-order mark: UTF-8 when the bytes beyond ASCII are UTF-8
// throughout, else Windows-1252 exactly as before.
void TestTextFile::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    // Both results start at values the call has to overwrite: clean must become true, and found
    // must change in all rows but the one with a mark.
    FileEncoding found = FileEncoding::Utf8WithMark;
    bool clean = false;
    QCOMPARE(DecodeFileText(bytes, &clean, &found), text);
    QCOMPARE(int(found), encoding);
    QVERIFY(clean);
    // ReadsAsUtf8 is true only for unmarked bytes with UTF-8 beyond ASCII; it is false for plain
    // ASCII and for marked text.
    QCOMPARE(ReadsAsUtf8(bytes), encoding == int(FileEncoding::Utf8));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila1.lst"_s);
    QFile file(path);
    // The bytes are written through QFile directly, so that WriteTextFile cannot re-encode them
    // before ReadTextFile sees them.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    QCOMPARE(ReadTextFile(path), std::optional<QString>(text));
}

// Windows-1252 leaves a few bytes unassigned, such as 81 and 90. They too must become one
// character each and return to the same byte, or rewriting a file would alter it. In rising order
// no lead byte is followed by a continuation byte, so the run is not taken for UTF-8.
void TestTextFile::everyByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = DecodeFileText(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(EncodeFileText(text), all);
}

void TestTextFile::piecesEncodeAsOneText()
{
    QCOMPARE(EncodeFileText({u"Pää", u"\r\n"}), QByteArray("P\xE4\xE4\r\n"));
    // A character outside the code page in any piece makes the whole file UTF-8.
    QCOMPARE(EncodeFileText({u"ä", u"Ł"}), QByteArray("\xEF\xBB\xBF\xC3\xA4\xC5\x81"));
}

void TestTextFile::characterAtEveryPlace_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<int>("place");
    // Texts are checked and written four characters at a time: a character beyond
    // ASCII at the first or last place of four, or in the two after the last four, is
    // found and written as anywhere else.
    for (const QChar character : {QChar(u'ä'), QChar(u'€'), QChar(0x0081), QChar(u'Ł'), QChar(0x0100)}) {
        // The text has 42 characters, ten groups of four and two more: 39 ends the last group, and
        // 40 and 41 are the remainder.
        for (const int place : {0, 1, 3, 4, 5, 15, 16, 39, 40, 41}) {
            QTest::addRow("U+%04X at %d", character.unicode(), place) << character << place;
        }
    }
}

void TestTextFile::characterAtEveryPlace()
{
    QFETCH(QChar, character);
    QFETCH(int, place);
    QString text(42, u'a');
    text[place] = character;
    // A character of the code page encodes to one byte; any other gives the three-byte mark and
    // its UTF-8 bytes.
    const QByteArray alone = EncodeFileText(QString(character));
    const bool fits = alone.size() == 1;

    QCOMPARE(FitsCodePage(text), fits);
    QByteArray expected(42, 'a');
    // PutCodePageBytes keeps one byte for each character and writes a question mark for one that
    // does not fit, so later places do not shift.
    expected[place] = fits ? alone[0] : '?';
    QByteArray put(42, '\0');
    // The returned pointer is the end of what was written, and the buffer must already have room
    // for the whole text.
    QCOMPARE(PutCodePageBytes(text, put.data()), put.data() + 42);
    QCOMPARE(put, expected);
    // Cutting at 20 gives pieces of 20 and 22 characters, so place 39 is at 19 in the second
    // piece. The result must not depend on the cut.
    QCOMPARE(EncodeFileText({QStringView(text).first(20), QStringView(text).sliced(20)}),
             fits ? expected : Utf8ByteOrderMark.toByteArray() + text.toUtf8());
}

void TestTextFile::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CR LF") << u"Aino\r\nEero\r\n"_s << QStringList{u"Aino"_s, u"Eero"_s};
    QTest::newRow("no final break") << u"Aino\r\nEero"_s << QStringList{u"Aino"_s, u"Eero"_s};
    QTest::newRow("blank line counts") << u"Aino\r\n\r\nEero"_s << QStringList{u"Aino"_s, QString(), u"Eero"_s};
    QTest::newRow("LF and CR alone") << u"Aino\nEero\rIida"_s << QStringList{u"Aino"_s, u"Eero"_s, u"Iida"_s};
    QTest::newRow("empty") << QString() << QStringList{};
    // A break ends a line and does not open another, so a lone break gives one blank line while
    // empty text gives none.
    QTest::newRow("one break") << u"\r\n"_s << QStringList{QString()};
}

void TestTextFile::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitLines(text), lines);
}

void TestTextFile::writeReplacesWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tulokset.txt"_s);
    QVERIFY(WriteTextFile(path, u"pitkä vanha sisältö\r\n"_s));
    // The second text is shorter, so bytes left over from the first would show in the comparison
    // below.
    QVERIFY(WriteTextFile(path, u"ä\r\n"_s));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xE4\r\n"));
    QCOMPARE(ReadTextFile(path), u"ä\r\n"_s);
    QVERIFY(!ReadTextFile(dir.filePath(u"puuttuu.txt"_s)));
}

void TestTextFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only file") << true;
    QTest::newRow("directory in the way") << false;
}

void TestTextFile::failedWriteKeepsOldFile()
{
    QFETCH(bool, readOnly);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hurmila.ini"_s);
    if (readOnly) {
        QVERIFY(WriteTextFile(path, u"vanha"_s));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    } else {
        // A folder under the file's name cannot be opened or replaced as a file, so this case
        // needs no permissions.
        QVERIFY(QDir(dir.path()).mkdir(u"hurmila.ini"_s));
    }
    QString reason;
    QVERIFY(!WriteTextFile(path, u"uusi"_s, &reason));
    QVERIFY(!reason.isEmpty());
    // Only the read-only case had old text to keep.
    if (readOnly)
        QCOMPARE(ReadTextFile(path), u"vanha"_s);
}

QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
