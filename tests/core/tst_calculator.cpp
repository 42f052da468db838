#include "core/calcstate.h"
#include "core/calculator.h"

#include <QTest>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

class TestCalculator : public QObject
{
    Q_OBJECT

private slots:
    void results_data();
    void results();
    void prepareKeyword_data();
    void prepareKeyword();
    void keywordTooLong();
    void tallyOverflow();
    void longTextCountsAsItsParts_data();
    void longTextCountsAsItsParts();
    void shorterKeywordAfterLongerOne_data();
    void shorterKeywordAfterLongerOne();
};

// A text with the given counts of the letters L, O, V, E and S.
static QString Counts(int l, int o, int v, int e, int s)
{
    return QString(l, u'L') + QString(o, u'o') + QString(v, u'V') + QString(e, u'e') + QString(s, u'S');
}

void TestCalculator::results_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("pairText");
    QTest::addColumn<int>("passLimit");
    QTest::addColumn<QString>("expected");

    const QString loves = QStringLiteral("LOVES");
    QTest::newRow("Matti+Maija Meikäläinen")
        << loves << QStringLiteral("Matti MeikäläinenMaija Meikäläinen") << 100 << QStringLiteral("73");
    QTest::newRow("count of 12: first pass reads 5 digits")
        << loves << Counts(12, 1, 0, 2, 3) << 100 << QStringLiteral("17");
    QTest::newRow("cycle ends at limit 100") << loves << Counts(0, 0, 1, 6, 0) << 100 << QStringLiteral("X");
    QTest::newRow("cycle ends at limit 30") << loves << Counts(0, 0, 1, 6, 0) << 30 << QStringLiteral("X");
    // A reduction of exactly 30 passes reaches two digits at the greeting's limit,
    // which gives "X"; the run's limit lets it finish. 29 passes finish either way.
    QTest::newRow("30 passes, limit 30") << loves << Counts(0, 1, 8, 3, 6) << 30 << QStringLiteral("X");
    QTest::newRow("30 passes, limit 100") << loves << Counts(0, 1, 8, 3, 6) << 100 << QStringLiteral("22");
    QTest::newRow("35 passes, limit 30") << loves << Counts(4, 0, 3, 9, 0) << 30 << QStringLiteral("X");
    QTest::newRow("35 passes, limit 100") << loves << Counts(4, 0, 3, 9, 0) << 100 << QStringLiteral("22");
    QTest::newRow("29 passes, limit 30") << loves << Counts(1, 9, 1, 1, 9) << 30 << QStringLiteral("22");
    QTest::newRow("row beyond 30 digits") << loves << Counts(0, 0, 0, 7, 4) << 100 << QStringLiteral("X");
    QTest::newRow("row beyond 30 digits, greeting") << loves << Counts(0, 0, 0, 7, 4) << 30 << QStringLiteral("X");
    QTest::newRow("Matti+Maija") << loves << QStringLiteral("MattiMaija") << 100 << QStringLiteral("00");
    QTest::newRow("empty pair text") << loves << QString() << 100 << QStringLiteral("00");
    QTest::newRow("case does not matter")
        << loves << QStringLiteral("MATTI MEIKÄLÄINENmaija meikäläinen") << 100 << QStringLiteral("73");
    QTest::newRow("either order") << loves << QStringLiteral("Maija MeikäläinenMatti Meikäläinen") << 100
                                  << QStringLiteral("73");
    // ä in a name counts for Ä in the keyword: ÄÄLI on "Äläitä" → 3 3 1 1 → 642 → 106 → 16.
    QTest::newRow("ä counts for Ä") << QStringLiteral("ääli") << QStringLiteral("Äläitä") << 100
                                    << QStringLiteral("16");
    // An inner space is a keyword character and counts the names' spaces:
    // "A B" on "Anna BergAnni Bo" → A 3, space 2, B 2 → 54.
    QTest::newRow("inner space counts spaces")
        << QStringLiteral("A B") << QStringLiteral("Anna BergAnni Bo") << 100 << QStringLiteral("54");
    QTest::newRow("two characters: counts side by side")
        << QStringLiteral("LO") << Counts(12, 3, 0, 0, 0) << 100 << QStringLiteral("123");
    QTest::newRow("two characters: zero counts")
        << QStringLiteral("LO") << QStringLiteral("Matti") << 100 << QStringLiteral("00");
    QTest::newRow("seven characters") << QStringLiteral("tykkään") << QStringLiteral("Aino VirtanenEino Korhonen")
                                      << 100 << QStringLiteral("64");
    // 000000000011 → 00000000012 → … → 0019 → 0110 → 121 → 33.
    QTest::newRow("twelve characters") << QStringLiteral("abcdefghijkl") << QStringLiteral("kl") << 100
                                       << QStringLiteral("33");
    // Only the keyword letters count; tabs, line breaks, the end marker, NUL, emoji
    // and lone surrogates are characters like any other.
    QTest::newRow("every other character")
        << loves << QStringLiteral("\tl\r\n¤\u0000o😀") + QChar(0xD800) + QStringLiteral("ve s") << 100
        << QStringLiteral("88");
    QTest::newRow("one character") << QStringLiteral("L") << QStringLiteral("Liisa") << 100 << QStringLiteral("X");
    QTest::newRow("no keyword") << QString() << QStringLiteral("Liisa") << 100 << QStringLiteral("X");
    // Repeated keyword letters are counted once per position: KISSA on "Kissa" → 11221 → 2343 → 577 → 1214 → 335 → 68.
    QTest::newRow("repeated keyword letters")
        << QStringLiteral("KISSA") << QStringLiteral("Kissa") << 100 << QStringLiteral("68");
}

void TestCalculator::results()
{
    QFETCH(QString, keyword);
    QFETCH(QString, pairText);
    QFETCH(int, passLimit);
    QFETCH(QString, expected);

    CalcState state;
    QVERIFY(PrepareKeyword(state, keyword));
    const auto value = ComputeLovePercentage(state, pairText, qint16(passLimit));
    QVERIFY(value.has_value());
    QCOMPARE(*value, expected);
}

void TestCalculator::prepareKeyword_data()
{
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("keyword");

    QTest::newRow("plain") << QStringLiteral("loves") << QStringLiteral("LOVES");
    QTest::newRow("spaces trimmed") << QStringLiteral("  loves ") << QStringLiteral("LOVES");
    QTest::newRow("inner spaces stay") << QStringLiteral(" a b ") << QStringLiteral("A B");
    QTest::newRow("tabs stay") << QStringLiteral("\tab\t") << QStringLiteral("\tAB\t");
    QTest::newRow("Finnish letters") << QStringLiteral("ääkkösiå") << QStringLiteral("ÄÄKKÖSIÅ");
    QTest::newRow("ß stays ß") << QStringLiteral("straße") << QStringLiteral("STRAßE");
    QTest::newRow("blank") << QStringLiteral("   ") << QString();
    QTest::newRow("twelve characters") << QStringLiteral("abcdefghijkl") << QStringLiteral("ABCDEFGHIJKL");
}

void TestCalculator::prepareKeyword()
{
    QFETCH(QString, boxText);
    QFETCH(QString, keyword);

    CalcState state;
    QVERIFY(PrepareKeyword(state, boxText));
    QCOMPARE(state.keyword, keyword);
    QCOMPARE(state.keywordLength, keyword.size());
    for (int k = 1; k <= state.keywordLength; ++k)
        QCOMPARE(state.keyLetters[k], keyword[k - 1]);
}

void TestCalculator::keywordTooLong()
{
    CalcState state;
    QVERIFY(PrepareKeyword(state, u"LOVES"));
    QVERIFY(!PrepareKeyword(state, u"ABCDEFGHIJKLM"));
    QCOMPARE(state.keyword, QStringLiteral("LOVES"));
    QCOMPARE(state.keywordLength, 5);
}

void TestCalculator::tallyOverflow()
{
    CalcState state;
    QVERIFY(PrepareKeyword(state, u"LOVES"));
    QCOMPARE(*ComputeLovePercentage(state, QString(32767, u'l'), 100), QStringLiteral("X"));
    QCOMPARE(state.letterTally[1], 32767);
    QVERIFY(!ComputeLovePercentage(state, QString(32768, u'l'), 100).has_value());
    // A 100 000-character name of other letters is fine.
    QVERIFY(ComputeLovePercentage(state, QString(100000, u'x'), 100).has_value());
}

void TestCalculator::longTextCountsAsItsParts_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("piece"); // written again and again into a long text

    QTest::newRow("ASCII, both cases") << u"LOVES"_s << u"Love is all, LOVES you "_s;
    QTest::newRow("Finnish letters") << u"ÄITI"_s << u"äiti Äiti ääni "_s;
    QTest::newRow("repeated keyword letters") << u"ANNA"_s << u"anna Hanna "_s;
    QTest::newRow("long s, upper case S") << u"SUS"_s << u"ſuſ sus "_s;
    QTest::newRow("y with diaeresis, upper beyond Latin-1") << u"ÿ"_s << u"ÿŸy "_s;
    QTest::newRow("micro sign, upper Greek mu") << u"µM"_s << u"µΜm "_s;
}

// A long text (a name pasted by mistake) is counted by character before the counts are
// matched to the keyword; its counts are those of its parts counted one by one.
void TestCalculator::longTextCountsAsItsParts()
{
    QFETCH(QString, keyword);
    QFETCH(QString, piece);
    CalcState state;
    QVERIFY(PrepareKeyword(state, keyword));
    QString text;
    while (text.size() < 5000)
        text += piece;

    KeyLetterCounts parts;
    for (qsizetype from = 0; from < text.size(); from += 100) {
        const KeyLetterCounts part = CountKeyLetters(
            state, QStringView(text).sliced(from, std::min<qsizetype>(100, text.size() - from)));
        for (std::size_t k = 0; k < parts.tally.size(); ++k)
            parts.tally[k] += part.tally[k];
    }
    const KeyLetterCounts whole = CountKeyLetters(state, text);
    QCOMPARE(whole.tally, parts.tally);
    QVERIFY(whole.tally[1] > 0);
}

void TestCalculator::shorterKeywordAfterLongerOne_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("expected");
    // "LLLOS": L 3, O 1, V 0.
    QTest::newRow("two characters: the counts side by side") << u"LO"_s << u"31"_s;
    QTest::newRow("three characters: 310 folds to 41") << u"LOV"_s << u"41"_s;
}

// A keyword shorter than the one before it leaves that one's letters and counts in
// the tables above its length. Nothing reads them: the result is the one a fresh
// state gives.
void TestCalculator::shorterKeywordAfterLongerOne()
{
    QFETCH(QString, keyword);
    QFETCH(QString, expected);

    CalcState state;
    QVERIFY(PrepareKeyword(state, u"LOVES"));
    QVERIFY(ComputeLovePercentage(state, u"LOVES LOVES", 100));
    QVERIFY(PrepareKeyword(state, keyword));
    QCOMPARE(ComputeLovePercentage(state, u"LLLOS", 100), std::optional<QString>(expected));

    CalcState fresh;
    QVERIFY(PrepareKeyword(fresh, keyword));
    QCOMPARE(ComputeLovePercentage(fresh, u"LLLOS", 100), std::optional<QString>(expected));
}

QTEST_APPLESS_MAIN(TestCalculator)
#include "tst_calculator.moc"
