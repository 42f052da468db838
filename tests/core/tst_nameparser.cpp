/*
 * Splits name box texts with ParseNameLists and reads the outcome back from a CalcState: names
 * from entry 1 up, a count for each group and the pair mode. Entries above a count may hold
 * leftovers, so the count alone tells where a list ends. Several tests parse twice into the same
 * state, because what the second call leaves untouched is part of what they pin down.
 */
#include "core/calcstate.h"
#include "core/nameparser.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestNameParser : public QObject
{
    Q_OBJECT

private slots:
    void groupA_data();
    void groupA();
    void leftoversAboveTheCount();
    void shorterParseKeepsEarlierEntries();
    void option1CopiesGroupA();
    void option2ReadsGroupB();
    void lineLimit_data();
    void lineLimit();
};

void TestNameParser::groupA_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("empty box") << QString() << QStringList{};
    QTest::newRow("only line breaks") << QStringLiteral("\r\n\r\n\r\n") << QStringList{};
    QTest::newRow("empty line between") << QStringLiteral("Matti\r\n\r\nMaija") << QStringList{u"Matti"_s, u"Maija"_s};
    QTest::newRow("final line break adds nothing") << QStringLiteral("Matti\r\n") << QStringList{u"Matti"_s};
    QTest::newRow("first line of spaces vanishes") << QStringLiteral("   \r\nMaija") << QStringList{u"Maija"_s};
    // The second line still starts with the LF of its line break when leading spaces are trimmed.
    // The LF shields the spaces behind it, so three spaces survive as a name, while the same
    // spaces on the first line leave nothing.
    QTest::newRow("later line of spaces is a name")
        << QStringLiteral("Maija\r\n   ") << QStringList{u"Maija"_s, u"   "_s};
    QTest::newRow("first line: leading spaces go, trailing stay")
        << QStringLiteral("  Matti  ") << QStringList{u"Matti  "_s};
    QTest::newRow("later line: spaces stay on both sides")
        << QStringLiteral("Maija\r\n  Matti  ") << QStringList{u"Maija"_s, u"  Matti  "_s};
    // CR is what ends a line; an LF is merely dropped, so the two halves run together.
    QTest::newRow("LF alone joins lines") << QStringLiteral("Matti\nMaija") << QStringList{u"MattiMaija"_s};
    // No LF stands before these spaces, so the trim reaches them, unlike after CR LF.
    QTest::newRow("CR alone ends a name, next trimmed")
        << QStringLiteral("Matti\r  Maija ") << QStringList{u"Matti"_s, u"Maija "_s};
    QTest::newRow("end marker stops the list")
        << QStringLiteral("Matti\r\nMai¤ja\r\nPekka") << QStringList{u"Matti"_s, u"Mai"_s};
    QTest::newRow("only LFs and lone CRs") << QStringLiteral("\n\r\r\n\n") << QStringList{};
    QTest::newRow("end marker after a line break") << QStringLiteral("Matti\r\n¤Maija") << QStringList{u"Matti"_s};
    QTest::newRow("100 000-character name")
        << QString(100000, u'a') + u"\r\nB"_s << QStringList{QString(100000, u'a'), u"B"_s};
    QTest::newRow("end marker first") << QStringLiteral("¤Matti") << QStringList{};
    // The trim takes spaces alone: a leading tab stays, and a null character inside a name does
    // not cut it short.
    QTest::newRow("tabs and others stay")
        << QStringLiteral("\tMa\u0000tti\t\r\n€") << QStringList{QStringLiteral("\tMa\u0000tti\t"), u"€"_s};
    QTest::newRow("duplicates stay") << QStringLiteral("Anna\r\nAnna") << QStringList{u"Anna"_s, u"Anna"_s};
}

void TestNameParser::groupA()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);

    CalcState state;
    QVERIFY(ParseNameLists(state, text, QString(), false));
    QCOMPARE(state.groupCount[1], names.size());
    for (int i = 1; i <= names.size(); ++i)
        QCOMPARE(state.namesA[i], names[i - 1]);

    // Group B is split by the same rules.
    CalcState stateB;
    QVERIFY(ParseNameLists(stateB, QString(), text, false));
    QCOMPARE(stateB.groupCount[2], names.size());
    for (int i = 1; i <= names.size(); ++i)
        QCOMPARE(stateB.namesB[i], names[i - 1]);
}

void TestNameParser::leftoversAboveTheCount()
{
    CalcState state;
    // The empty second line is dropped and Maija moves down from entry 3 to entry 2. Entry 3 is
    // not cleaned up after the move, so it still shows the line as it was split, with its LF and
    // the end marker.
    QVERIFY(ParseNameLists(state, u"Matti\r\n\r\nMaija", u"", false));
    QCOMPARE(state.groupCount[1], 2);
    QCOMPARE(state.namesA[1], u"Matti"_s);
    QCOMPARE(state.namesA[2], u"Maija"_s);
    QCOMPARE(state.namesA[3], u"\nMaija¤"_s); // the raw third line
    QCOMPARE(state.namesA[4], QString());

    // After an empty box entry 1 holds the end marker alone.
    QCOMPARE(state.groupCount[2], 0);
    QCOMPARE(state.namesB[1], u"¤"_s);
    QCOMPARE(state.namesB[2], QString());

    // An answer of spaces with a drawn name: namesA(2) keeps its raw form.
    QVERIFY(ParseNameLists(state, u"   \r\nLiisa", u"", false));
    QCOMPARE(state.groupCount[1], 1);
    QCOMPARE(state.namesA[1], u"Liisa"_s);
    QCOMPARE(state.namesA[2], u"\nLiisa¤"_s);
}

// A parse does not clear the whole table. The second one writes B1 to entry 1 and empties entry 2,
// while entries 3 to 5 keep A3 to A5; code that reads past groupCount would meet names from an
// earlier parse.
void TestNameParser::shorterParseKeepsEarlierEntries()
{
    CalcState state;
    QVERIFY(ParseNameLists(state, u"A1\r\nA2\r\nA3\r\nA4\r\nA5", u"", false));
    QVERIFY(ParseNameLists(state, u"B1", u"", false));
    QCOMPARE(state.groupCount[1], 1);
    QCOMPARE(state.namesA[1], u"B1"_s);
    QCOMPARE(state.namesA[2], QString()); // the entry opened after the end marker
    QCOMPARE(state.namesA[3], u"A3"_s);   // earlier parse
    QCOMPARE(state.namesA[5], u"A5"_s);
}

void TestNameParser::option1CopiesGroupA()
{
    CalcState state;
    // With true as the last argument group B becomes a copy of group A: its count is 2, from Matti
    // and Maija, not the 3 of its own box.
    QVERIFY(ParseNameLists(state, u"Matti\r\nMaija", u"Pekka\r\nLiisa\r\nSanna", true));
    QCOMPARE(state.pairMode, 1);
    QCOMPARE(state.groupCount[2], 2);
    QCOMPARE(state.namesB[1], u"Matti"_s);
    QCOMPARE(state.namesB[2], u"Maija"_s);
    QCOMPARE(state.namesB[3], u"Sanna"_s); // group B was split, then overwritten up to 2
}

void TestNameParser::option2ReadsGroupB()
{
    CalcState state;
    // A fresh state has pair mode 0, which neither kind of parse sets: true gives 1 and false
    // gives 2.
    QCOMPARE(state.pairMode, 0);
    QCOMPARE(state.groupCount[1], 0);
    QVERIFY(ParseNameLists(state, u"Matti", u"Pekka\r\nLiisa", false));
    QCOMPARE(state.pairMode, 2);
    QCOMPARE(state.groupCount[1], 1);
    QCOMPARE(state.groupCount[2], 2);
    QCOMPARE(state.namesB[2], u"Liisa"_s);
}

// The limit is 999 lines a box, counted as line breaks plus one, whether or not a line holds a
// name. So 998 CRs pass as 999 empty lines, and 999 CRs are refused.
void TestNameParser::lineLimit_data()
{
    QTest::addColumn<QString>("box1");
    QTest::addColumn<QString>("box2");
    QTest::addColumn<bool>("accepted");

    const QString lines999 = QStringList(999, u"N"_s).join(u"\r\n");
    QTest::newRow("999 lines") << lines999 << QString() << true;
    QTest::newRow("998 breaks, empty last line") << QString(998, u'\r') << QString() << true;
    QTest::newRow("1000 lines") << lines999 + u"\r\nN"_s << QString() << false;
    QTest::newRow("999 breaks") << QString(999, u'\r') << QString() << false;
    QTest::newRow("1000 lines in box 2") << QString() << lines999 + u"\r\n"_s << false;
    QTest::newRow("lines after the end marker do not count") << u"¤"_s + QString(5000, u'\r') << QString() << true;
    QTest::newRow("LF alone is no line") << QString(5000, u'\n') << QString() << true;
}

void TestNameParser::lineLimit()
{
    QFETCH(QString, box1);
    QFETCH(QString, box2);
    QFETCH(bool, accepted);

    CalcState state;
    // Gives the state known contents for a refusal to preserve. This call sets pair mode 2 and the
    // next asks for mode 1, so a refused parse that had already changed the mode would show.
    QVERIFY(ParseNameLists(state, u"Vanha", u"Nimi", false));
    QCOMPARE(ParseNameLists(state, box1, box2, true), accepted);
    if (!accepted) {
        QCOMPARE(state.groupCount[1], 1);
        QCOMPARE(state.namesA[1], u"Vanha"_s);
        QCOMPARE(state.namesB[1], u"Nimi"_s);
        QCOMPARE(state.pairMode, 2);
    }
}

QTEST_APPLESS_MAIN(TestNameParser)
#include "tst_nameparser.moc"
