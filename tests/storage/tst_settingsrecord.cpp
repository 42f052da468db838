/*
 * Feeds raw bytes to ParseSettingsBytes and checks the switch, the archive text and the wellFormed
 * flag that come out. The rows pair good and damaged input with the record expected from it, and
 * the test then formats that record and parses it again. Damage is thus reported through the flag,
 * while the record stays usable and survives a write and a read.
 */
#include "storage/settingsrecord.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestSettingsRecord : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
};

void TestSettingsRecord::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("greeting");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("wellFormed");

    QTest::newRow("no record end") << QByteArray("0,\"a + b\r\n\"") << 0 << u"a + b\r\n"_s << true;
    QTest::newRow("blanks around the fields")
        << QByteArray(" 0 , \"a + b\r\n\" \r\n\r\n") << 0 << u"a + b\r\n"_s << true;
    // The literal is split after the mark because a hex escape takes in the hex digits that follow
    // it, so the 1 would become part of the last escape.
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                              "1,\"\xC3\xA4 + \xC5\x82\r\n\"\r\n")
                                                << 1 << u"ä + ł\r\n"_s << true;
    // A break missing before the closing quote is supplied, so the last couple too ends in CR LF.
    QTest::newRow("last line without its break")
        << QByteArray("1,\"a + b\r\nc + d\"\r\n") << 1 << u"a + b\r\nc + d\r\n"_s << true;
    QTest::newRow("archive never closed")
        << QByteArray("0,\"a + b\r\nc + d\r\n") << 0 << u"a + b\r\nc + d\r\n"_s << false;
    QTest::newRow("switch is no number") << QByteArray("kyllä,\"a + b\r\n\"\r\n") << 1 << u"a + b\r\n"_s << false;
    // A switch outside -32768 to 32767 gives 1 and is not wrapped; 40000 cut to 16 bits would come
    // out as -25536.
    QTest::newRow("switch beyond 16 bits") << QByteArray("40000,\"a + b\r\n\"\r\n") << 1 << u"a + b\r\n"_s << false;
    QTest::newRow("largest switch") << QByteArray("32767,\"\"\r\n") << 32767 << QString() << true;
    QTest::newRow("switch just beyond") << QByteArray("32768,\"\"\r\n") << 1 << QString() << false;
    QTest::newRow("smallest switch") << QByteArray("-32768,\"\"\r\n") << -32768 << QString() << true;
    QTest::newRow("switch just below") << QByteArray("-32769,\"\"\r\n") << 1 << QString() << false;
    QTest::newRow("plus sign") << QByteArray("+0,\"\"\r\n") << 0 << QString() << true;
    QTest::newRow("empty switch") << QByteArray(",\"\"\r\n") << 1 << QString() << false;
    // The second quote closes the archive, so c + d is dropped and the flag tells of it.
    QTest::newRow("text after the archive")
        << QByteArray("1,\"a + b\r\n\"c + d\r\n\"\r\n") << 1 << u"a + b\r\n"_s << false;
    QTest::newRow("text before the archive") << QByteArray("1,x\"a + b\r\n\"\r\n") << 1 << u"a + b\r\n"_s << false;
    QTest::newRow("comma inside the archive") << QByteArray("0,\"x, y + z\r\n\"\r\n") << 0 << u"x, y + z\r\n"_s << true;
    // A switch that was read before the damage is kept: 0 here, against 1 for an empty file.
    QTest::newRow("no comma") << QByteArray("0\r\n") << 0 << QString() << false;
    QTest::newRow("no quote after the comma") << QByteArray("0,a + b\r\n") << 0 << QString() << false;
    QTest::newRow("empty file") << QByteArray() << 1 << QString() << false;
    // E4 announces a three-byte sequence, but a space follows. The mark has already settled on
    // UTF-8, so the byte becomes U+FFFD instead of being read as a Windows-1252 ä.
    QTest::newRow("UTF-8 that does not decode") << QByteArray("\xEF\xBB\xBF"
                                                              "1,\"Ann\xE4 + Matti\r\n\"\r\n")
                                                << 1 << u"Ann\uFFFD + Matti\r\n"_s << false;
    QTest::newRow("UTF-8 without a mark")
        << QByteArray("0,\"M\xC3\xA4tti + \xC5\x81ucja\r\n\"\r\n") << 0 << u"Mätti + Łucja\r\n"_s << true;
}

void TestSettingsRecord::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, greeting);
    QFETCH(QString, archive);
    QFETCH(bool, wellFormed);

    const ParsedSettings parsed = ParseSettingsBytes(bytes);
    QCOMPARE(parsed.record.greetingEnabled, qint16(greeting));
    QCOMPARE(parsed.record.archive99Text, archive);
    QCOMPARE(parsed.wellFormed, wellFormed);

    // What is read is written back as a clean record that reads the same.
    const ParsedSettings again = ParseSettingsBytes(FormatSettingsBytes(parsed.record));
    QVERIFY(again.wellFormed);
    QCOMPARE(again.record, parsed.record);
}

QTEST_GUILESS_MAIN(TestSettingsRecord)
#include "tst_settingsrecord.moc"
