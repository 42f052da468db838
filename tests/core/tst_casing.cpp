/*
 * Checks that case conversion maps each 16-bit character to exactly one, that trimming with Spaces
 * cuts spaces at both ends but no tabs, and that line breaks survive the way to CR LF and back.
 */
#include "core/casing.h"
#include "core/linebreaks.h"
#include "core/trim.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCasing : public QObject
{
    Q_OBJECT

private slots:
    void oneToOne_data();
    void oneToOne();
    void trimSpacesOnly();
    void lineBreaks();
};

void TestCasing::oneToOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");

    QTest::newRow("Finnish") << u"Äänekoski åland Öljy"_s << u"ÄÄNEKOSKI ÅLAND ÖLJY"_s << u"äänekoski åland öljy"_s;
    // Full Unicode upper case of ß is SS, which would lengthen the text; here the length stays the
    // same.
    QTest::newRow("ß keeps its place") << u"Straße"_s << u"STRAßE"_s << u"straße"_s;
    QTest::newRow("ligature ﬁ stays one") << u"ﬁ"_s << u"ﬁ"_s << u"ﬁ"_s;
    // Characters are 16 bits wide: a surrogate half has no case of its own.
    QTest::newRow("supplementary letter stays") << u"𐐨𐐀"_s << u"𐐨𐐀"_s << u"𐐨𐐀"_s;
    QTest::newRow("lone surrogate") << QString(QChar(0xD801)) << QString(QChar(0xD801)) << QString(QChar(0xD801));
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestCasing::oneToOne()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(UpperCase(text), upper);
    QCOMPARE(LowerCase(text), lower);
}

void TestCasing::trimSpacesOnly()
{
    QCOMPARE(Trimmed(u"  a b  ", Spaces).toString(), u"a b"_s);
    // The outer tabs stop the trim at once, so the spaces next to them stay as well.
    QCOMPARE(Trimmed(u"\t a \t", Spaces).toString(), u"\t a \t"_s);
    QCOMPARE(Trimmed(u"    ", Spaces).toString(), QString());
}

void TestCasing::lineBreaks()
{
    QCOMPARE(ToCrLf(u"a\nb\n"), u"a\r\nb\r\n"_s);
    QCOMPARE(FromCrLf(u"a\r\nb\r\n"), u"a\nb\n"_s);
    // Leading empty lines are kept: each LF becomes its own CR LF and comes back as one.
    QCOMPARE(FromCrLf(ToCrLf(u"\n\nx")), u"\n\nx"_s);
}

QTEST_APPLESS_MAIN(TestCasing)
#include "tst_casing.moc"
