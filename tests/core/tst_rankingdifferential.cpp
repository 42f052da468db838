// The production ranking against the plain-array reference: random sequences of
// result values of every kind go into both, and the tables they read out must be
// the same, label for label and value for value. Seeds are fixed, so a failure
// reproduces.

#include "core/calcstate.h"
#include "core/ranking.h"
#include "support/literalranking.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

enum class Mix {
    AllKinds,   // X, 00, 01, every two-digit value, longer digit strings
    FewValues,  // a handful of values, so nearly every insertion meets a tie
    LowEnd,     // X, 00, 01 and 02: the corner of the "00" rule
    TwoLetters, // values of a two-character keyword: two counts side by side
};

// The result value of a two-character keyword: two counts written side by side,
// mostly small, sometimes long ("123", "012", "099", "3276732767").
QString TwoCounts(QRandomGenerator &random)
{
    auto count = [&random]() -> int {
        switch (random.bounded(4)) {
        // clang-format off
        case 0: return random.bounded(10);
        case 1: return random.bounded(100);
        case 2: return random.bounded(1000);
        default: return random.bounded(32768);
            // clang-format on
        }
    };
    return QString::number(count()) + QString::number(count());
}

QString TwoDigits(int number)
{
    return QString::number(number).rightJustified(2, u'0');
}

QString RandomValue(QRandomGenerator &random, Mix mix)
{
    switch (mix) {
    case Mix::AllKinds:
        switch (random.bounded(6)) {
        case 0:
            return u"X"_s;
        case 1:
            return u"00"_s;
        case 2:
            return u"01"_s;
        case 3:
        case 4:
            return TwoDigits(random.bounded(100));
        default:
            return TwoCounts(random);
        }
    case Mix::FewValues: {
        static const QStringList values{u"X"_s, u"00"_s, u"01"_s, u"45"_s, u"045"_s, u"99"_s, u"12"_s, u"012"_s};
        return values[random.bounded(int(values.size()))];
    }
    case Mix::LowEnd: {
        static const QStringList values{u"X"_s, u"00"_s, u"01"_s, u"02"_s};
        return values[random.bounded(int(values.size()))];
    }
    case Mix::TwoLetters:
        return random.bounded(5) == 0 ? TwoDigits(random.bounded(100)) : TwoCounts(random);
    }
    return {};
}

// The first position in from..to where the two tables differ, described; empty
// when they agree.
QString FirstDifference(const CalcState &state, const LiteralRanking &literal, int from, int to)
{
    for (int p = from; p <= to; ++p) {
        const QString &label = literal.rankLabel[std::size_t(p)];
        const QString &value = literal.rankValue[std::size_t(p)];
        if (state.rankLabel[p] != label || state.rankValue[p] != value) {
            return u"position %1: ranking has %2 = \"%3\", reference has %4 = \"%5\""_s.arg(p).arg(
                state.rankLabel[p], state.rankValue[p], label, value);
        }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Mix)

class TestRankingDifferential : public QObject
{
    Q_OBJECT

private slots:
    void afterEveryInsertion_data();
    void afterEveryInsertion();
    void longRuns_data();
    void longRuns();
    void fullTable();
};

void TestRankingDifferential::afterEveryInsertion_data()
{
    QTest::addColumn<Mix>("mix");
    QTest::addColumn<quint32>("seed");

    QTest::newRow("all kinds, seed 1") << Mix::AllKinds << 1u;
    QTest::newRow("all kinds, seed 2") << Mix::AllKinds << 2u;
    QTest::newRow("few values, seed 3") << Mix::FewValues << 3u;
    QTest::newRow("few values, seed 4") << Mix::FewValues << 4u;
    QTest::newRow("X 00 01 02, seed 5") << Mix::LowEnd << 5u;
    QTest::newRow("X 00 01 02, seed 6") << Mix::LowEnd << 6u;
    QTest::newRow("two-letter keyword, seed 7") << Mix::TwoLetters << 7u;
}

// Many short runs one after another in the same state, as the program makes them:
// the tables are compared after every insertion, and at the end of each run both
// empty their values and the next run starts over the leftover labels.
void TestRankingDifferential::afterEveryInsertion()
{
    QFETCH(Mix, mix);
    QFETCH(quint32, seed);

    QRandomGenerator random(seed);
    CalcState state;
    LiteralRanking literal;
    int longest = 0;
    for (int run = 0; run < 60; ++run) {
        const int length = 1 + random.bounded(120);
        longest = std::max(longest, length);
        for (int i = 1; i <= length; ++i) {
            const QString label = u"r%1p%2"_s.arg(run).arg(i);
            const QString value = RandomValue(random, mix);
            QVERIFY(literal.insert(label, value));
            QVERIFY(state.rankIndex.insert(label, value));
            SettleRanking(state);
            QCOMPARE(state.rankIndex.size(), literal.pairCount);
            const QString difference = FirstDifference(state, literal, 1, i + 1);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(u"run %1, after insertion %2 (\"%3\"): %4"_s.arg(run).arg(i).arg(value, difference)));
        }
        EmptyRankValues(state);
        literal.emptyValues();
        const QString difference = FirstDifference(state, literal, 0, longest + 1);
        QVERIFY2(difference.isEmpty(), qPrintable(u"run %1, emptied: %2"_s.arg(run).arg(difference)));
    }
}

void TestRankingDifferential::longRuns_data()
{
    QTest::addColumn<Mix>("mix");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("byNames");

    QTest::newRow("all kinds, 20000") << Mix::AllKinds << 11u << 20000 << false;
    QTest::newRow("few values, 8000") << Mix::FewValues << 12u << 8000 << false;
    QTest::newRow("X 00 01 02, 8000") << Mix::LowEnd << 13u << 8000 << false;
    QTest::newRow("two-letter keyword, 8000") << Mix::TwoLetters << 14u << 8000 << false;
    QTest::newRow("pairs of names, all kinds, 20000") << Mix::AllKinds << 15u << 20000 << true;
    QTest::newRow("pairs of names, X 00 01 02, 8000") << Mix::LowEnd << 16u << 8000 << true;
}

// Long runs compared at their end; then a shorter second run over the first one's
// leftovers, compared over the whole table. Labels go in whole, or, as the pair run
// gives them, as pairs of names the ranking refers to by number.
void TestRankingDifferential::longRuns()
{
    QFETCH(Mix, mix);
    QFETCH(quint32, seed);
    QFETCH(int, length);
    QFETCH(bool, byNames);

    QRandomGenerator random(seed);
    CalcState state;
    LiteralRanking literal;
    for (const int runLength : {length, length / 3}) {
        constexpr int groupA = 150;
        std::vector<int> namesA;
        std::vector<int> namesB;
        if (byNames) {
            for (int a = 0; a < groupA; ++a)
                namesA.push_back(state.rankIndex.addName(u"a%1"_s.arg(a)));
            for (int b = 0; b <= runLength / groupA; ++b)
                namesB.push_back(state.rankIndex.addName(u"b%1 of %2"_s.arg(b).arg(runLength)));
        }
        for (int i = 1; i <= runLength; ++i) {
            const QString value = RandomValue(random, mix);
            if (byNames) {
                const int a = i % groupA;
                const int b = i / groupA;
                QVERIFY(literal.insert(u"a%1 + b%2 of %3"_s.arg(a).arg(b).arg(runLength), value));
                QVERIFY(state.rankIndex.insertPair(namesA[std::size_t(a)], namesB[std::size_t(b)], value));
            } else {
                const QString label = u"p%1"_s.arg(i);
                QVERIFY(literal.insert(label, value));
                QVERIFY(state.rankIndex.insert(label, value));
            }
        }
        SettleRanking(state);
        QCOMPARE(state.rankIndex.size(), runLength);
        const QString difference = FirstDifference(state, literal, 0, LiteralRanking::last);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        EmptyRankValues(state);
        literal.emptyValues();
    }
    const QString difference = FirstDifference(state, literal, 0, LiteralRanking::last);
    QVERIFY2(difference.isEmpty(), qPrintable(u"emptied: "_s + difference));
}

// A run that fills all 32767 positions: the 32768th insertion fails on both and
// leaves both tables as they were.
void TestRankingDifferential::fullTable()
{
    QRandomGenerator random(21);
    CalcState state;
    LiteralRanking literal;
    for (int i = 1; i <= LiteralRanking::last; ++i) {
        const QString label = u"p%1"_s.arg(i);
        const QString value = RandomValue(random, Mix::AllKinds);
        QVERIFY(literal.insert(label, value));
        QVERIFY(state.rankIndex.insert(label, value));
    }
    SettleRanking(state);
    QString difference = FirstDifference(state, literal, 0, LiteralRanking::last);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    const LiteralRanking before = literal;
    for (const QString &value : {u"99"_s, u"00"_s, u"X"_s}) {
        QVERIFY(!literal.insert(u"p32768"_s, value));
        QVERIFY(!state.rankIndex.insert(u"p32768"_s, value));
    }
    QCOMPARE(literal.pairCount, LiteralRanking::last);
    QVERIFY(literal.rankLabel == before.rankLabel);
    QVERIFY(literal.rankValue == before.rankValue);
    QCOMPARE(state.rankIndex.size(), RankIndex::capacity);
    SettleRanking(state);
    difference = FirstDifference(state, literal, 0, LiteralRanking::last);
    QVERIFY2(difference.isEmpty(), qPrintable(u"after the failed insertion: "_s + difference));
}

QTEST_APPLESS_MAIN(TestRankingDifferential)
#include "tst_rankingdifferential.moc"
