/*
 * Checks the order in which results are ranked. Labels and values go into the state's rankIndex,
 * SettleRanking writes them out to rankLabel and rankValue from position 1 down, and
 * EmptyRankValues ends the run. The tables are therefore read only after settling.
 */
#include "core/calcstate.h"
#include "core/ranking.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Entries = QList<std::pair<QString, QString>>;
// The macro needs the alias: the comma inside the pair type would split its argument in two.
Q_DECLARE_METATYPE(Entries)

class TestRanking : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void fullTableRefusesBeforeChanging();
    void valuesEmptiedForTheNextRun();
};

// Settles first, so callers need only insert. It reads no further than the index's size, which
// keeps labels left by a longer run out of the answer.
static QStringList RankedLabels(CalcState &state)
{
    SettleRanking(state);
    QStringList labels;
    for (int p = 1; p <= state.rankIndex.size(); ++p)
        labels << state.rankLabel[p];
    return labels;
}

void TestRanking::order_data()
{
    QTest::addColumn<Entries>("inserted");
    QTest::addColumn<QStringList>("ranked");

    QTest::newRow("one entry") << Entries{{u"p1"_s, u"45"_s}} << QStringList{u"p1"_s};
    // On a tie the newcomer goes above, so p2 passes p1 and p7 passes p3. "00" is the exception:
    // p6 goes below p4.
    QTest::newRow("seven insertions") << Entries{{u"p1"_s, u"45"_s}, {u"p2"_s, u"45"_s}, {u"p3"_s, u"X"_s},
                                                 {u"p4"_s, u"00"_s}, {u"p5"_s, u"01"_s}, {u"p6"_s, u"00"_s},
                                                 {u"p7"_s, u"X"_s}}
                                      << QStringList{u"p2"_s, u"p1"_s, u"p5"_s, u"p4"_s, u"p6"_s, u"p7"_s, u"p3"_s};
    QTest::newRow("new 45 above stored 45s")
        << Entries{{u"a"_s, u"99"_s}, {u"b"_s, u"45"_s}, {u"c"_s, u"45"_s}, {u"d"_s, u"12"_s}, {u"new"_s, u"45"_s}}
        << QStringList{u"a"_s, u"new"_s, u"c"_s, u"b"_s, u"d"_s};
    // Compared as texts, "2" would come first and "09" last; as numbers the order is 123, 10, 9,
    // 2.
    QTest::newRow("numbers, not texts") << Entries{{u"a"_s, u"09"_s},
                                                   {u"b"_s, u"10"_s},
                                                   {u"c"_s, u"123"_s},
                                                   {u"d"_s, u"2"_s}}
                                        << QStringList{u"c"_s, u"b"_s, u"a"_s, u"d"_s};
    QTest::newRow("all X: reverse order")
        << Entries{{u"a"_s, u"X"_s}, {u"b"_s, u"X"_s}, {u"c"_s, u"X"_s}} << QStringList{u"c"_s, u"b"_s, u"a"_s};
    QTest::newRow("X never above a number, 00 never above 01")
        << Entries{{u"x1"_s, u"X"_s}, {u"z1"_s, u"00"_s}, {u"o1"_s, u"01"_s}, {u"z2"_s, u"00"_s},
                   {u"x2"_s, u"X"_s}, {u"t"_s, u"02"_s},  {u"o2"_s, u"01"_s}}
        << QStringList{u"t"_s, u"o2"_s, u"o1"_s, u"z1"_s, u"z2"_s, u"x2"_s, u"x1"_s};
    // "012" ties with "12" and, being newer, goes above it.
    QTest::newRow("leading zeros count as the number")
        << Entries{{u"a"_s, u"12"_s}, {u"b"_s, u"012"_s}, {u"c"_s, u"099"_s}} << QStringList{u"c"_s, u"b"_s, u"a"_s};
}

void TestRanking::order()
{
    QFETCH(Entries, inserted);
    QFETCH(QStringList, ranked);

    CalcState state;
    for (const auto &[label, value] : inserted)
        QVERIFY(state.rankIndex.insert(label, value));
    QCOMPARE(RankedLabels(state), ranked);
}

void TestRanking::fullTableRefusesBeforeChanging()
{
    CalcState state;
    // Odd labels get 50 and even ones X. With ties going to the newest, the last odd label, 32767,
    // ends on top and the oldest X, label 2, at the bottom.
    for (int i = 1; i <= RankIndex::capacity; ++i)
        QVERIFY(state.rankIndex.insert(QString::number(i), i % 2 ? u"50"_s : u"X"_s));
    // A 99 would take position 1 if it were let in, so the checks after settling would show it.
    QVERIFY(!state.rankIndex.insert(u"last"_s, u"99"_s));
    QCOMPARE(state.rankIndex.size(), RankIndex::capacity);
    SettleRanking(state);
    QCOMPARE(state.rankLabel[1], u"32767"_s);
    QCOMPARE(state.rankValue[1], u"50"_s);
    QCOMPARE(state.rankLabel[RankIndex::capacity], u"2"_s);
    QCOMPARE(state.rankValue[RankIndex::capacity], u"X"_s);
}

// The end of a run empties the values it used: the next run ranks from an empty
// table, and every value above its count reads empty. (The labels stay behind as
// leftovers, which nothing reads, so they are not pinned here.)
void TestRanking::valuesEmptiedForTheNextRun()
{
    CalcState state;
    QVERIFY(state.rankIndex.insert(u"a"_s, u"10"_s));
    QVERIFY(state.rankIndex.insert(u"b"_s, u"20"_s));
    QVERIFY(state.rankIndex.insert(u"c"_s, u"30"_s));
    SettleRanking(state);
    EmptyRankValues(state);
    // The run used positions 1 to 3; position 0 must read empty too.
    for (int p = 0; p <= 3; ++p)
        QCOMPARE(state.rankValue[p], QString());
    QCOMPARE(state.rankIndex.size(), 0);

    // A shorter next run.
    QVERIFY(state.rankIndex.insert(u"d"_s, u"05"_s));
    QVERIFY(state.rankIndex.insert(u"e"_s, u"06"_s));
    QCOMPARE(RankedLabels(state), (QStringList{u"e"_s, u"d"_s}));
    // Position 3 held the 10 of "a" in the first run. This run fills only two positions, so an old
    // value would show here.
    QCOMPARE(state.rankValue[3], QString());
}

QTEST_APPLESS_MAIN(TestRanking)
#include "tst_ranking.moc"
