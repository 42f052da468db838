#include "core/calcstate.h"
#include "run/eventpacer.h"
#include "runfixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPairRun : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function and every data row, and cleanup() after it,
    // so no two of them share a working directory.
    void init();
    void cleanup();

    void logOfASmallRun();
    void pairOrder_data();
    void pairOrder();
    void check1ToggledMidRun();
    void abortAfterSomePairs();
    void clickAfterAbortRequestDoesNothing();
    void requestAbortLetsTheOutputPhaseFinish();
    void lateAbortDoesNotStopTheNextRun();
    void emptyGroupA();
    void countersLine();
    void percentagesHalvesToEven();
    void archive_data();
    void archive();
    void uncomputableList();
    void tooManyLines_data();
    void tooManyLines();
    void failureInPairLoop_data();
    void failureInPairLoop();
    void rankingFullThenCorrectRun();
    void eventPacing();

private:
    // Held by pointer so that its lifetime is one test rather than that of the whole test object.
    std::unique_ptr<WorkingDirectory> m_workingDirectory;
};

void TestPairRun::init()
{
    m_workingDirectory = std::make_unique<WorkingDirectory>();
}

void TestPairRun::cleanup()
{
    // The reset has to come before the next init(). Assigning over a live object would destroy the
    // old one after the new one was built, and its destructor would move the working directory
    // away from the new temporary one.
    m_workingDirectory.reset();
}

// The whole conversation with the window, in order, for one small run.
void TestPairRun::logOfASmallRun()
{
    RunFixture f;
    // A keyword of blanks only is replaced: the log below shows LOVES being written back to the
    // box.
    f.surface.keyword = u"   "_s;
    f.runWithGroupB({u"Matti"_s}, {u"Maija"_s, u"Ville"_s});

    const QString all = u"1. Matti + Ville = 66\r\n2. Matti + Maija = 00\r\n"_s;
    // The run first empties the four result boxes, then lets events run once before each of the
    // two pairs. The bar, percentage and counters follow once per group-A name, here a single time
    // at 100%. In the output phase the bar starts over and moves once per result line, so two
    // lines give 50 and 100. The button caption and the status line come back last.
    const QStringList expected = {
        u"status=Odota hetki..."_s,
        u"caption=&Keskeytä"_s,
        u"keyword=LOVES"_s,
        u"uncomputable="_s,
        u"all="_s,
        u"top="_s,
        u"bottom="_s,
        u"events"_s,
        u"events"_s,
        u"bar=100"_s,
        u"percent=100%"_s,
        u"counters=1 henkilö(ä), 2 pari(a), 0 99%-tulos(ta), 0 laskukelvoton(ta)"_s,
        u"top="_s + all,
        u"bottom=2. Matti + Maija = 00\r\n1. Matti + Ville = 66\r\n"_s,
        u"bar=50"_s,
        u"percent=50%"_s,
        u"bar=100"_s,
        u"percent=100%"_s,
        u"uncomputable="_s,
        u"all="_s + all,
        u"bar=0.01"_s,
        u"caption=&Laske!"_s,
        u"status=Hurmila!"_s,
    };
    QCOMPARE(f.surface.log, expected);
    QCOMPARE(f.state->allResultsText, all);
    QVERIFY(f.surface.messages.isEmpty());
    QVERIFY(!f.run.isRunning());
}

// With the one-letter keyword "Q" every pair is "X", so the uncomputable list shows
// the pairs in the order they were computed.
void TestPairRun::pairOrder_data()
{
    QTest::addColumn<QStringList>("groupA");
    QTest::addColumn<QStringList>("groupB");
    QTest::addColumn<bool>("option1");
    QTest::addColumn<bool>("check1");
    QTest::addColumn<QStringList>("computed");
    QTest::addColumn<int>("steps");

    const QStringList three = {u"Aino"_s, u"Eero"_s, u"Ilkka"_s};
    QTest::newRow("mode A, self-pairs left out")
        << three << QStringList() << true << false
        << QStringList{u"aino + eero"_s, u"aino + ilkka"_s, u"eero + ilkka"_s} << 6;
    QTest::newRow("mode A, self-pairs ticked") << three << QStringList() << true << true
                                               << QStringList{u"aino + aino"_s, u"aino + eero"_s,  u"aino + ilkka"_s,
                                                              u"eero + eero"_s, u"eero + ilkka"_s, u"ilkka + ilkka"_s}
                                               << 6;
    QTest::newRow("mode B, 2 x 3") << QStringList{u"Aino"_s, u"Eero"_s} << QStringList{u"Ilkka"_s, u"Oona"_s, u"Urho"_s}
                                   << false << false
                                   << QStringList{u"aino + ilkka"_s, u"aino + oona"_s, u"aino + urho"_s,
                                                  u"eero + ilkka"_s, u"eero + oona"_s, u"eero + urho"_s}
                                   << 6;
    QTest::newRow("mode B keeps the same name in both groups")
        << QStringList{u"Aino"_s, u"Eero"_s} << QStringList{u"Aino"_s, u"Eero"_s} << false << false
        << QStringList{u"aino + aino"_s, u"aino + eero"_s, u"eero + aino"_s, u"eero + eero"_s} << 4;
}

void TestPairRun::pairOrder()
{
    QFETCH(QStringList, groupA);
    QFETCH(QStringList, groupB);
    QFETCH(bool, option1);
    QFETCH(bool, check1);
    QFETCH(QStringList, computed);
    QFETCH(int, steps);

    RunFixture f;
    f.surface.keyword = u"Q"_s;
    f.surface.check1 = check1;
    if (option1)
        f.runWithinGroupA(groupA);
    else
        f.runWithGroupB(groupA, groupB);

    // The uncomputable list shows names in lower case, hence the lower-case expectations for names
    // typed with capitals.
    QCOMPARE(f.state->uncomputableText.text(), Lines(computed));
    QCOMPARE(f.state->pairCount, computed.size());
    // Events run before every step, skipped self-pairs included; Check1 is read at
    // every step of mode A and never in mode B.
    QCOMPARE(f.surface.events, steps);
    // The fake counts each read of Check1, so a run that read it once at the start and kept the
    // value would fail here.
    QCOMPARE(f.surface.check1Reads, option1 ? steps : 0);
}

void TestPairRun::check1ToggledMidRun()
{
    RunFixture f;
    f.surface.keyword = u"Q"_s;
    // Steps: (1,1) (1,2) (1,3) (2,2) (2,3) (3,3). Ticked just before (2,2), unticked
    // just before (3,3).
    f.surface.onEvents = [&](int n) {
        // The tick made during the fourth events already counts for the fourth step, so Check1
        // must be read after the events and not before them. The result has "eero + eero" but
        // neither "aino + aino" (step 1) nor "ilkka + ilkka" (step 6).
        if (n == 4)
            f.surface.check1 = true;
        if (n == 6)
            f.surface.check1 = false;
    };
    f.runWithinGroupA({u"Aino"_s, u"Eero"_s, u"Ilkka"_s});

    QCOMPARE(f.state->uncomputableText.text(),
             Lines({u"aino + eero"_s, u"aino + ilkka"_s, u"eero + eero"_s, u"eero + ilkka"_s}));
}

void TestPairRun::abortAfterSomePairs()
{
    RunFixture f;
    // The fifth step is (2,2): its click arrives while the events run, before the pair.
    f.surface.onEvents = [&](int n) {
        if (n == 5)
            f.run.click();
    };
    f.runWithGroupB({u"Matti"_s, u"Anna"_s, u"Ville Mäki"_s}, {u"Maija"_s, u"Ville"_s, u"Vanja"_s});

    QCOMPARE(f.surface.events, 5);
    QCOMPARE(f.state->pairCount, 4);
    QCOMPARE(f.state->abortRequested, qint16(0));
    const QString all =
        u"1. Matti + Ville = 66\r\n2. Matti + Vanja = 33\r\n3. Matti + Maija = 00\r\n4. Anna + Maija = 00\r\n"_s;
    QCOMPARE(f.surface.allResultsBox, all);
    QCOMPARE(f.surface.topTenBox, all);
    QCOMPARE(f.surface.logged(u"counters"),
             QStringList{u"1 henkilö(ä), 3 pari(a), 0 99%-tulos(ta), 0 laskukelvoton(ta)"_s});
    QCOMPARE(f.surface.countersLine, u"1 henkilö(ä), 3 pari(a), 0 99%-tulos(ta), 0 laskukelvoton(ta)"_s);

    // The abort click's own texts, right after the fifth events; then the output phase.
    const qsizetype fifth = f.surface.log.lastIndexOf(u"events"_s);
    QCOMPARE(f.surface.log.mid(fifth + 1, 4),
             (QStringList{u"status=Keskeytetään laskeminen..."_s, u"caption=&Laske!"_s, u"status=Hurmila!"_s,
                          u"top="_s + all}));
    QCOMPARE(f.surface.log.last(3), (QStringList{u"bar=0.01"_s, u"caption=&Laske!"_s, u"status=Hurmila!"_s}));
}

// The caption alone cannot tell whether a run is going on, since an abort request turns it back to
// "&Laske!" before the run has stopped. A second click at that moment must not start a run inside
// the first.
void TestPairRun::clickAfterAbortRequestDoesNothing()
{
    RunFixture f;
    f.surface.onEvents = [&](int n) {
        if (n == 2) {
            f.run.click(); // asks for the abort; the caption turns back to "&Laske!"
            // A failed check inside the lambda is recorded but returns only from the lambda; the
            // run and the test function carry on.
            QCOMPARE(f.surface.caption, u"&Laske!"_s);
            f.run.click(); // finds "&Laske!" while the run has not yet noticed
            QVERIFY(f.run.isRunning());
        }
    };
    f.runWithGroupB({u"Matti"_s}, {u"Maija"_s, u"Ville"_s, u"Vanja"_s});

    QCOMPARE(f.surface.events, 2);
    QCOMPARE(f.state->pairCount, 1);
    // A nested run would have written its own starting status and caption, so a single entry of
    // each shows that none began.
    QCOMPARE(f.surface.logged(u"status").count(u"Odota hetki..."_s), 1);
    QCOMPARE(f.surface.logged(u"caption").count(u"&Keskeytä"_s), 1);
    QCOMPARE(f.surface.allResultsBox, u"1. Matti + Maija = 00\r\n"_s);
    QVERIFY(!f.run.isRunning());

    // Once the run has ended, a click starts the next run as usual.
    f.surface.onEvents = nullptr;
    f.run.click();
    // The boxes still hold the same names, and this time all three pairs are computed.
    QCOMPARE(f.state->pairCount, 3);
}

// What closing the window during a run relies on.
void TestPairRun::requestAbortLetsTheOutputPhaseFinish()
{
    RunFixture f;
    f.run.requestAbort(); // no run: nothing happens
    QVERIFY(f.surface.log.isEmpty());
    QCOMPARE(f.state->abortRequested, qint16(0));

    f.surface.onEvents = [&](int n) {
        if (n == 2) {
            QVERIFY(f.run.isRunning());
            f.run.requestAbort();
        }
    };
    f.runWithGroupB({u"Matti"_s}, {u"Maija"_s, u"Ville"_s, u"Vanja"_s});

    QVERIFY(!f.run.isRunning());
    // The request comes in the events before the second pair, so only the first was computed. The
    // checks that follow show that the output phase still ran to its end.
    QCOMPARE(f.state->pairCount, 1);
    QCOMPARE(f.surface.topTenBox, u"1. Matti + Maija = 00\r\n"_s);
    QCOMPARE(f.surface.barWidth, 0.01);
    QCOMPARE(f.surface.caption, u"&Laske!"_s);
    QCOMPARE(f.surface.status, u"Hurmila!"_s);
    QCOMPARE(f.state->abortRequested, qint16(0));
}

// A click on "&Keskeytä" after the run has last looked for an abort (here while the
// refusal's message box is open) is not left over for the next run.
void TestPairRun::lateAbortDoesNotStopTheNextRun()
{
    RunFixture f;
    // The fake calls this while the refusal message is open, when the caption is still
    // "&Keskeytä", so the click counts as an abort request.
    f.surface.onMessage = [&](const QString &) { f.run.click(); };
    // The single list entry holds 1000 line breaks of its own, which puts the box over the limit
    // of 999 lines and gets the run refused.
    f.runWithGroupB({u"n\r\n"_s.repeated(1000)}, {u"Maija"_s});
    QCOMPARE(f.surface.messages.size(), 1);
    QCOMPARE(f.state->abortRequested, qint16(0));

    f.surface.onMessage = nullptr;
    f.runWithGroupB({u"Matti"_s}, {u"Maija"_s, u"Ville"_s});
    QCOMPARE(f.state->pairCount, 2);
}

void TestPairRun::emptyGroupA()
{
    RunFixture f;
    f.runWithGroupB({u"Matti"_s}, {u"Maija"_s});
    const QString counters = f.surface.countersLine;
    f.surface.log.clear();

    // Line breaks alone give no names, so the loop takes no step, but the run still goes through
    // its output phase.
    f.surface.groupA = u"\r\n\r\n"_s;
    f.run.click();

    QCOMPARE(f.surface.events, 1); // from the first run only
    QCOMPARE(f.state->pairCount, 0);
    // With no group-A name finished, neither the counters nor the percentage is written, and the
    // window keeps the texts of the previous run.
    QVERIFY(f.surface.logged(u"counters").isEmpty());
    QVERIFY(f.surface.logged(u"percent").isEmpty());
    QCOMPARE(f.surface.countersLine, counters);
    QCOMPARE(f.surface.progressCaption, u"100%"_s);
    // Each box is written twice: emptied at the start, then filled with an empty list in the
    // output phase.
    QCOMPARE(f.surface.logged(u"top"), (QStringList{QString(), QString()}));
    QCOMPARE(f.surface.logged(u"bottom"), (QStringList{QString(), QString()}));
    QCOMPARE(f.surface.logged(u"all"), (QStringList{QString(), QString()}));
    QCOMPARE(f.surface.logged(u"uncomputable"), (QStringList{QString(), QString()}));
    QCOMPARE(f.surface.logged(u"bar"), QStringList{u"0.01"_s});
    QVERIFY(!QFile::exists(u"tulokset.txt"_s));
}

void TestPairRun::countersLine()
{
    RunFixture f;
    // Ville + Vanja scores 99; no pair is uncomputable.
    f.runWithGroupB({u"Ville"_s, u"Matti"_s, u"Maija"_s}, {u"Vanja"_s, u"Pekka"_s, u"Liisa"_s, u"Timo"_s});

    // Each group-A name adds its four pairs at once, giving 4, 8 and 12.
    QCOMPARE(f.surface.logged(u"counters"),
             (QStringList{u"1 henkilö(ä), 4 pari(a), 1 99%-tulos(ta), 0 laskukelvoton(ta)"_s,
                          u"2 henkilö(ä), 8 pari(a), 1 99%-tulos(ta), 0 laskukelvoton(ta)"_s,
                          u"3 henkilö(ä), 12 pari(a), 1 99%-tulos(ta), 0 laskukelvoton(ta)"_s}));
    // Only the first three entries belong to the loop; the output phase logs further percentages,
    // one per result line.
    QCOMPARE(f.surface.logged(u"percent").first(3), (QStringList{u"33%"_s, u"67%"_s, u"100%"_s}));
}

void TestPairRun::percentagesHalvesToEven()
{
    RunFixture f;
    QStringList eight;
    for (int i = 1; i <= 8; ++i)
        eight << u"Nimi %1"_s.arg(i);
    f.runWithGroupB(eight, {u"Maija"_s});

    // The exact steps are multiples of 12.5. Halves go to the even neighbour: 12.5 becomes 12 and
    // 37.5 becomes 38, then 62.5 becomes 62 and 87.5 becomes 88.
    const QStringList numbers = {u"12"_s, u"25"_s, u"38"_s, u"50"_s, u"62"_s, u"75"_s, u"88"_s, u"100"_s};
    QStringList captions;
    for (const QString &n : numbers)
        captions << n + u'%';
    // Once per group-A name in the loops, then once per line of the full list.
    QCOMPARE(f.surface.logged(u"percent"), captions + captions);
    // The bar gets the same rounded numbers as the caption, then the closing 0.01.
    QCOMPARE(f.surface.logged(u"bar"), numbers + numbers + QStringList{u"0.01"_s});
}

void TestPairRun::archive_data()
{
    QTest::addColumn<QString>("archiveBefore");
    QTest::addColumn<QStringList>("groupA");
    QTest::addColumn<QStringList>("groupB");
    QTest::addColumn<QString>("archiveAfter");
    QTest::addColumn<int>("count99");

    // Ville Mäki + Vanja, Anna + Ville Vaara and Matti + Ville Vaara score 99.
    QTest::newRow("new couple, appended as typed")
        << QString() << QStringList{u"Ville Mäki"_s} << QStringList{u"Vanja"_s} << u"Ville Mäki + Vanja\r\n"_s << 1;
    QTest::newRow("already there in another case")
        << u"Liisa + Timo\r\nVILLE mäki + vanja\r\n"_s << QStringList{u"Ville Mäki"_s} << QStringList{u"Vanja"_s}
        << u"Liisa + Timo\r\nVILLE mäki + vanja\r\n"_s << 1;
    QTest::newRow("already there in the other order") << u"vanja + ville MÄKI\r\n"_s << QStringList{u"Ville Mäki"_s}
                                                      << QStringList{u"Vanja"_s} << u"vanja + ville MÄKI\r\n"_s << 1;
    QTest::newRow("inside a longer line: Hanna blocks Anna")
        << u"Hanna + Ville Vaara\r\n"_s << QStringList{u"Anna"_s} << QStringList{u"Ville Vaara"_s}
        << u"Hanna + Ville Vaara\r\n"_s << 1;
    QTest::newRow("a longer name is another couple")
        << u"Ville Mäki + Vanjaana\r\n"_s << QStringList{u"Ville Mäki"_s} << QStringList{u"Vanja"_s}
        << u"Ville Mäki + Vanjaana\r\nVille Mäki + Vanja\r\n"_s << 1;
    QTest::newRow("twice in one run: appended once, counted twice")
        << QString() << QStringList{u"Ville Mäki"_s, u"Ville Mäki"_s} << QStringList{u"Vanja"_s}
        << u"Ville Mäki + Vanja\r\n"_s << 2;
    // Eero + Lotta scores 98, Eero + Sulo 99: only a 99 is archived.
    QTest::newRow("a 98 is not archived")
        << QString() << QStringList{u"Eero"_s} << QStringList{u"Lotta"_s, u"Sulo"_s} << u"Eero + Sulo\r\n"_s << 1;
    QTest::newRow("two couples in the order computed")
        << QString() << QStringList{u"Matti"_s, u"Anna"_s} << QStringList{u"Maija"_s, u"Ville Vaara"_s}
        << u"Matti + Ville Vaara\r\nAnna + Ville Vaara\r\n"_s << 2;
}

void TestPairRun::archive()
{
    QFETCH(QString, archiveBefore);
    QFETCH(QStringList, groupA);
    QFETCH(QStringList, groupB);
    QFETCH(QString, archiveAfter);
    QFETCH(int, count99);

    RunFixture f;
    // Set before the run, because the run adds to the archive text and does not start it afresh.
    f.state->archive99Text = archiveBefore;
    f.runWithGroupB(groupA, groupB);

    QCOMPARE(f.state->archive99Text, archiveAfter);
    QCOMPARE(f.state->count99, count99);
}

void TestPairRun::uncomputableList()
{
    RunFixture f;
    f.surface.keyword = u"Q"_s; // one letter: every pair is "X"
    f.runWithGroupB({u"Matti"_s, u"Äijä Öhman"_s}, {u"Maija"_s});

    QCOMPARE(f.state->uncomputableText.text(), u"matti + maija\r\näijä öhman + maija\r\n"_s);
    QCOMPARE(f.surface.uncomputableBox, f.state->uncomputableText.text());
    QCOMPARE(f.state->uncomputableCount, qint16(2));
    QCOMPARE(f.surface.countersLine, u"2 henkilö(ä), 2 pari(a), 0 99%-tulos(ta), 2 laskukelvoton(ta)"_s);
    // The result lists keep the names as typed.
    QCOMPARE(f.surface.allResultsBox, u"1. Äijä Öhman + Maija = X\r\n2. Matti + Maija = X\r\n"_s);
}

void TestPairRun::tooManyLines_data()
{
    QTest::addColumn<QString>("groupA");
    QTest::addColumn<QString>("groupB");
    QTest::addColumn<bool>("refused");

    // The last name has no line break after it, so 998 repeats plus one make exactly 999 lines.
    // Adding a final break makes an empty 1000th line, and that is enough for a refusal.
    const QString lines999 = u"n\r\n"_s.repeated(998) + u"n"_s;
    const QString lines1000 = u"n\r\n"_s.repeated(999) + u"n"_s;
    QTest::newRow("group A of 1000 lines") << lines1000 << u"Maija"_s << true;
    QTest::newRow("group B of 1000 lines") << u"Matti"_s << lines1000 << true;
    QTest::newRow("999 lines and a final line break") << lines999 + u"\r\n"_s << u"Maija"_s << true;
    QTest::newRow("999 lines") << lines999 << u"Maija"_s << false;
}

void TestPairRun::tooManyLines()
{
    QFETCH(QString, groupA);
    QFETCH(QString, groupB);
    QFETCH(bool, refused);

    RunFixture f;
    // Leaves known names, results and counters behind, against which a refusal can be shown to
    // change nothing.
    f.runWithGroupB({u"Matti"_s, u"Ville"_s}, {u"Maija"_s});
    const QString previousResults = f.surface.allResultsBox;
    const QString previousCounters = f.surface.countersLine;
    f.surface.log.clear();

    f.surface.groupA = groupA;
    f.surface.groupB = groupB;
    f.run.click();

    if (!refused) {
        QVERIFY(f.surface.messages.isEmpty());
        QCOMPARE(f.state->pairCount, 999);
        return;
    }
    // The refusal comes before any result box is emptied: between the starting texts and the reset
    // there is only the message.
    QCOMPARE(f.surface.log,
             (QStringList{u"status=Odota hetki..."_s, u"caption=&Keskeytä"_s,
                          u"message=Liikaa nimiä: yhdessä laatikossa voi olla enintään 999 riviä."_s,
                          u"caption=&Laske!"_s, u"status=Hurmila!"_s}));
    // The state still describes the earlier run. Names are counted from 1, so namesA[2] is its
    // second name.
    QCOMPARE(f.state->groupCount[1], qint16(2));
    QCOMPARE(f.state->namesA[2], u"Ville"_s);
    QCOMPARE(f.state->pairCount, 2);
    QCOMPARE(f.state->allResultsText, previousResults);
    QCOMPARE(f.surface.allResultsBox, previousResults);
    QCOMPARE(f.surface.countersLine, previousCounters);
    QVERIFY(!f.run.isRunning());
}

void TestPairRun::failureInPairLoop_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("groupA");
    QTest::addColumn<QString>("message");
    // The two failures strike at different points: the long keyword before the first pair is
    // counted, the letter count after it.
    QTest::addColumn<int>("pairCount");

    // The keyword box admits 8 characters; a longer keyword only through a bypass.
    QTest::newRow("keyword over 12 characters")
        << u"ABCDEFGHIJKLM"_s << u"Matti"_s << u"Virhe laskutoimituksessa: 9"_s << 0;
    // The keyword contains L, so all 32768 letters count, one more than a qint16 can hold.
    QTest::newRow("letter count above 32767")
        << u"LOVES"_s << QString(32768, u'l') << u"Virhe laskutoimituksessa: 6"_s << 1;
}

void TestPairRun::failureInPairLoop()
{
    QFETCH(QString, keyword);
    QFETCH(QString, groupA);
    QFETCH(QString, message);
    QFETCH(int, pairCount);

    RunFixture f;
    f.surface.keyword = keyword;
    f.surface.groupA = groupA;
    f.surface.groupB = u"Maija"_s;
    f.run.click();

    QCOMPARE(f.surface.messages, QStringList{message});
    QCOMPARE(f.state->pairCount, pairCount);
    // The output phase does not happen; the button and the status line are reset.
    QCOMPARE(f.surface.logged(u"top"), QStringList{QString()});
    QVERIFY(!f.surface.logged(u"bar").contains(u"0.01"_s));
    QCOMPARE(f.surface.log.last(3), (QStringList{u"message="_s + message, u"caption=&Laske!"_s, u"status=Hurmila!"_s}));
    QVERIFY(!f.run.isRunning());
}

void TestPairRun::rankingFullThenCorrectRun()
{
    RunFixture f;
    // Keeps the log from growing by an entry for every one of the 32768 steps; message boxes are
    // recorded all the same.
    f.surface.recording = false;
    // 128 x 256 = 32768 pairs, all "00" (no keyword letter in the names), so the
    // ranking reads them oldest first.
    QStringList groupA;
    QStringList groupB;
    for (int i = 1; i <= 128; ++i)
        groupA << u"a%1"_s.arg(i);
    for (int j = 1; j <= 256; ++j)
        groupB << u"b%1"_s.arg(j);
    f.runWithGroupB(groupA, groupB);

    QCOMPARE(f.surface.messages, QStringList{u"Virhe laskutoimituksessa: 9"_s});
    // The table holds 32767 entries, so the last pair, a128 + b256, is refused. It is still in the
    // count, which goes up before the insertion.
    QCOMPARE(f.state->pairCount, 32768);
    QVERIFY(f.surface.topTenBox.isEmpty());
    // The last finished name is a127: 127 x 256 = 32512 pairs, and 127 of 128 is 99%.
    QCOMPARE(f.surface.countersLine, u"127 henkilö(ä), 32512 pari(a), 0 99%-tulos(ta), 0 laskukelvoton(ta)"_s);
    QCOMPARE(f.surface.progressCaption, u"99%"_s);
    QCOMPARE(f.surface.caption, u"&Laske!"_s);
    QCOMPARE(f.surface.status, u"Hurmila!"_s);
    // The inserted pairs stay in the ranking with their values.
    QCOMPARE(f.state->rankLabel[1], u"a1 + b1"_s);
    QCOMPARE(f.state->rankValue[1], u"00"_s);
    QCOMPARE(f.state->rankLabel[32767], u"a128 + b255"_s);
    QCOMPARE(f.state->rankValue[32767], u"00"_s);

    // The next run starts from an empty ranking.
    f.surface.recording = true;
    f.runWithGroupB({u"Matti"_s}, {u"Maija"_s, u"Ville"_s});
    QCOMPARE(f.surface.messages.size(), 1);
    QCOMPARE(f.surface.allResultsBox, u"1. Matti + Ville = 66\r\n2. Matti + Maija = 00\r\n"_s);
    QCOMPARE(f.surface.bottomTenBox, u"2. Matti + Maija = 00\r\n1. Matti + Ville = 66\r\n"_s);
    // The run of two pairs also has to clear what the failed run left in positions 3 to 32767, so
    // the whole table is checked and not just the positions it used.
    for (int p = 1; p <= CalcState::rankTableLast; ++p) {
        if (!f.state->rankValue[p].isEmpty())
            QFAIL(qPrintable(u"rankValue(%1) is not empty"_s.arg(p)));
    }
}

// The window's pacing of its events: at the first pair, then whenever the interval has
// gone by since the last time, a long pair's next pair at once (or, with the clock read
// at every n-th pair, within n); an interval of 0 at every pair.
void TestPairRun::eventPacing()
{
    EventPacer pacer(2'000);
    //                          now   due
    const std::pair<qint64, bool> steps[] = {
        {10'000, true},                                   // the first pair
        {10'100, false}, {11'999, false}, {12'000, true}, // the interval gone by
        {12'001, false}, {20'000, true},                  // after a pair that took longer
        {21'000, false},
    };
    for (const auto &[now, due] : steps)
        QCOMPARE(pacer.due(now), due);
    pacer.setInterval(0);
    QVERIFY(pacer.due(21'000));
    QVERIFY(pacer.due(21'000));

    // Through dueBy with a stride the clock is read at the first call, then at every
    // stride-th: a long pair's events come within that many pairs; with an interval of
    // 0 at every call.
    constexpr int Stride = 16;
    EventPacer strided(2'000, Stride);
    int reads = 0;
    qint64 now = 10'000;
    const auto clock = [&] {
        ++reads;
        return now;
    };
    QVERIFY(strided.dueBy(clock));
    now = 20'000;
    for (int i = 1; i < Stride; ++i)
        QVERIFY(!strided.dueBy(clock));
    QCOMPARE(reads, 1);
    QVERIFY(strided.dueBy(clock));
    QCOMPARE(reads, 2);
    strided.setInterval(0);
    QVERIFY(strided.dueBy(clock));
    QVERIFY(strided.dueBy(clock));
    QCOMPARE(reads, 4);
}

QTEST_GUILESS_MAIN(TestPairRun)

#include "tst_pairrun.moc"
