/*
 * Checks the greeting's sentence and its archive with table-driven tests. One gives
 * GreetingMessage a ready value and compares the text; the others run GreetingVerdict on a fresh
 * CalcState holding two names, so the value comes from those names and the keyword. What would be
 * shown goes to a callback, which the tests use to catch the text or count the calls. A pair that
 * gets 99 is also added to the state's archive text, unless it is found there already.
 */
#include "core/calcstate.h"
#include "startup/greetingverdict.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestGreetingVerdict : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the _data function first, then the test of that name once for each row.
    void message_data();
    void message();
    void verdict_data();
    void verdict();
    void archive_data();
    void archive();
};

void TestGreetingVerdict::message_data()
{
    // The value is text, not a number: the zero of 07 has to reach the sentence, and X is a value
    // too.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // The user is Matti, the drawn name Maija.
    QTest::newRow("00")
        << u"00"_s << u"Jos sittenkin vilkaisisit sitä poikaa/tyttöä naapurissa. Kunhan se ei vain ole Maija. (00%)"_s;
    QTest::newRow("07 keeps its zero")
        << u"07"_s << u"Jos sittenkin vilkaisisit sitä poikaa/tyttöä naapurissa. Kunhan se ei vain ole Maija. (07%)"_s;
    QTest::newRow("09")
        << u"09"_s << u"Jos sittenkin vilkaisisit sitä poikaa/tyttöä naapurissa. Kunhan se ei vain ole Maija. (09%)"_s;
    // Most sentences cover ten values, so the rows sit at both ends of a band: 10 and 19 share one
    // text, and 20 starts the next.
    QTest::newRow("10") << u"10"_s
                        << u"Jos muuttaisit nimeäsi, sinä ja Maija voisitte olla oikein suloisia yhdessä. (10%)"_s;
    QTest::newRow("19") << u"19"_s
                        << u"Jos muuttaisit nimeäsi, sinä ja Maija voisitte olla oikein suloisia yhdessä. (19%)"_s;
    QTest::newRow("20") << u"20"_s << u"Sinä ja Maija olisitte verrattain toivoton tapaus (20%)"_s;
    QTest::newRow("29") << u"29"_s << u"Sinä ja Maija olisitte verrattain toivoton tapaus (29%)"_s;
    QTest::newRow("30") << u"30"_s << u"Sinä, Maija ja yksi romanttinen ilta. Kunhan ette vaan yhdessä ole. (30%)"_s;
    QTest::newRow("39") << u"39"_s << u"Sinä, Maija ja yksi romanttinen ilta. Kunhan ette vaan yhdessä ole. (39%)"_s;
    QTest::newRow("40") << u"40"_s << u"Kyllähän Sinä ja Maija juttuun tulisitte. (40%)"_s;
    QTest::newRow("49") << u"49"_s << u"Kyllähän Sinä ja Maija juttuun tulisitte. (49%)"_s;
    QTest::newRow("50") << u"50"_s << u"Eipä voisi paljon keskinkertaisempaa pari olla kuin Sinä ja Maija(50%)"_s;
    QTest::newRow("55 has no space before the parenthesis")
        << u"55"_s << u"Eipä voisi paljon keskinkertaisempaa pari olla kuin Sinä ja Maija(55%)"_s;
    QTest::newRow("59") << u"59"_s << u"Eipä voisi paljon keskinkertaisempaa pari olla kuin Sinä ja Maija(59%)"_s;
    QTest::newRow("60") << u"60"_s << u"No ei tällä vielä ihan varsinaisesti kehuskella. Sinä + Maija = 60%"_s;
    QTest::newRow("68") << u"68"_s << u"No ei tällä vielä ihan varsinaisesti kehuskella. Sinä + Maija = 68%"_s;
    // 69 is cut out of its band: 68 still gets the text of 60, and 70 starts a new one.
    QTest::newRow("69 has no percent sign") << u"69"_s << u"Sinä, Maija ja 69"_s;
    QTest::newRow("70") << u"70"_s << u"Kyllähän tälläkin brassailee. Sinä + Maija = 70%"_s;
    QTest::newRow("79") << u"79"_s << u"Kyllähän tälläkin brassailee. Sinä + Maija = 79%"_s;
    QTest::newRow("80") << u"80"_s << u"Sinä, Maija ja 80%"_s;
    QTest::newRow("89") << u"89"_s << u"Sinä, Maija ja 89%"_s;
    QTest::newRow("90")
        << u"90"_s << u"Voi kuinka Sinä ja Maija olisitte niin kamalan suloinen pari, hellanlettas sentään! (90%)"_s;
    QTest::newRow("99")
        << u"99"_s << u"Voi kuinka Sinä ja Maija olisitte niin kamalan suloinen pari, hellanlettas sentään! (99%)"_s;
    // The one sentence that uses the first name; the others call the user Sinä.
    QTest::newRow("X names both") << u"X"_s << u"Rakkausprosenttia Matti + Maija ei voi laskea"_s;
    // A value outside the bands gives an empty text, not the sentence of the nearest band.
    QTest::newRow("above 99 has no row") << u"100"_s << QString();
}

void TestGreetingVerdict::message()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(GreetingMessage(value, u"Matti", u"Maija"), expected);
}

void TestGreetingVerdict::verdict_data()
{
    QTest::addColumn<QString>("a1");
    QTest::addColumn<QString>("a2");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("archiveAfter");

    QTest::newRow("01 with its zero")
        << u"Matti"_s << u"Sanna"_s << u"LOVES"_s
        << u"Jos sittenkin vilkaisisit sitä poikaa/tyttöä naapurissa. Kunhan se ei vain ole Sanna. (01%)"_s
        << QString();
    QTest::newRow("69") << u"Matti"_s << u"Eveliina"_s << u"LOVES"_s << u"Sinä, Eveliina ja 69"_s << QString();
    QTest::newRow("99 is archived in lower case")
        << u"Ville"_s << u"Päivi"_s << u"LOVES"_s
        << u"Voi kuinka Sinä ja Päivi olisitte niin kamalan suloinen pari, hellanlettas sentään! (99%)"_s
        << u"ville + päivi\r\n"_s;
    // The same pair and outcome as the row above, so the spaces and lower case of the keyword
    // change nothing.
    QTest::newRow("keyword box trimmed and upper-cased")
        << u"Ville"_s << u"Päivi"_s << u" loves "_s
        << u"Voi kuinka Sinä ja Päivi olisitte niin kamalan suloinen pari, hellanlettas sentään! (99%)"_s
        << u"ville + päivi\r\n"_s;
    // 40000 is more than 32767, the largest signed 16-bit number. The sentence still carries the
    // whole long name, and nothing is archived.
    QTest::newRow("letter count beyond 16 bits is X")
        << QString(40000, u'l') << u"Maija"_s << u"LOVES"_s
        << u"Rakkausprosenttia "_s + QString(40000, u'l') + u" + Maija ei voi laskea"_s << QString();
}

void TestGreetingVerdict::verdict()
{
    QFETCH(QString, a1);
    QFETCH(QString, a2);
    QFETCH(QString, keyword);
    QFETCH(QString, expected);
    QFETCH(QString, archiveAfter);

    CalcState state;
    state.namesA[1] = a1;
    state.namesA[2] = a2;
    state.groupCount[1] = 1; // the verdict takes both entries whatever the count says
    QStringList shown;
    // Collecting into a list checks the text and also that it is shown exactly once.
    GreetingVerdict(state, keyword, [&shown](const QString &text) { shown << text; });
    QCOMPARE(shown, QStringList{expected});
    QCOMPARE(state.archive99Text, archiveAfter);
}

// The pair is fixed at one that gets 99, so only the text already in the archive decides whether a
// line is added.
void TestGreetingVerdict::archive_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QString line = u"ville + päivi\r\n"_s;
    QTest::newRow("empty archive") << QString() << line;
    QTest::newRow("L1 present") << u"a + b\r\nville + päivi\r\nc + d\r\n"_s << u"a + b\r\nville + päivi\r\nc + d\r\n"_s;
    // The reversed order counts as the same pair, so nothing is added.
    QTest::newRow("only L2 present") << u"päivi + ville\r\n"_s << u"päivi + ville\r\n"_s;
    // The search is for text anywhere, not for whole lines: "neville + päivi" contains "ville +
    // päivi" and its line break, so the pair counts as present.
    QTest::newRow("a longer line ending in the label") << u"neville + päivi\r\n"_s << u"neville + päivi\r\n"_s;
    // The search minds case: the capitals do not match the lower-case label, and a second line is
    // added.
    QTest::newRow("same pair in another case") << u"Ville + Päivi\r\n"_s << u"Ville + Päivi\r\n"_s + line;
    // The new line goes straight after the old text with no break put between, so the two labels
    // run together.
    QTest::newRow("a match needs the line break")
        << u"x + y\r\nville + päivi"_s << u"x + y\r\nville + päiviville + päivi\r\n"_s;
}

void TestGreetingVerdict::archive()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    CalcState state;
    state.namesA[1] = u"Ville"_s;
    state.namesA[2] = u"Päivi"_s;
    state.archive99Text = before;
    int boxes = 0;
    GreetingVerdict(state, u"LOVES", [&boxes](const QString &) { ++boxes; });
    QCOMPARE(state.archive99Text, after);
    // The message is shown once whether or not the archive grew.
    QCOMPARE(boxes, 1);
}

QTEST_GUILESS_MAIN(TestGreetingVerdict)
#include "tst_greetingverdict.moc"
