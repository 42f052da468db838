#include "run/runallpairs.h"

#include "core/calcstate.h"
#include "core/calculator.h"
#include "core/decimal.h"
#include "core/ranking.h"
#include "run/progress.h"
#include "run/resulttexts.h"
#include "run/runfailure.h"
#include "run/runsurface.h"

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The counters line after `namesDone` group-A names.
QString CountersLine(int namesDone, const CalcState &state)
{
    return QString::number(namesDone) + u" henkilö(ä), "_s + QString::number(state.pairCount) + u" pari(a), "_s
        + QString::number(state.count99) + u" 99%-tulos(ta), "_s + QString::number(state.uncomputableCount)
        + u" laskukelvoton(ta)"_s;
}

const QString Uncomputable = u"X"_s;

// The keyword letters' counts of a name group's names, each counted when its first
// pair comes up and kept for the rest of the run, so that a pair costs the same
// whatever the length of its names.
class GroupCounts
{
public:
    explicit GroupCounts(int count)
        : m_counts(std::size_t(count) + 1)
    {
    }

    const KeyLetterCounts &of(const CalcState &state, const QString &name, int index)
    {
        std::optional<KeyLetterCounts> &counts = m_counts[std::size_t(index)];
        if (!counts)
            counts = CountKeyLetters(state, name);
        return *counts;
    }

private:
    std::vector<std::optional<KeyLetterCounts>> m_counts;
};

// The pair loops; returns the failure that ended them, if any.
std::optional<RunFailure> RunPairLoops(CalcState &state, RunSurface &surface)
{
    state.pairCount = 0;
    state.count99 = 0;
    state.uncomputableCount = 0;

    const int countA = state.groupCount[1];
    const int countB = state.groupCount[2];
    // The ranking refers to the names by number: each is shared with it once here,
    // and no pair's label is built unless it is shown or written.
    // Returns the number of the group's first name; the others follow it in order.
    const auto addGroup = [&state](const auto &names, int count) {
        const int first = state.rankIndex.nameCount();
        for (int i = 1; i <= count; ++i)
            state.rankIndex.addName(names[i]);
        return first;
    };
    const int firstA = addGroup(state.namesA, countA);
    const int firstB = addGroup(state.namesB, countB);

    GroupCounts countsA(countA);
    GroupCounts countsB(countB);

    for (int i = 1; i <= countA; ++i) {
        const QString &nameA = state.namesA[i];
        for (int j = state.pairMode == 2 ? 1 : i; j <= countB; ++j) {
            surface.letEventsRun();
            if (state.abortRequested == 1)
                break;
            // Check1 is read at every step of mode A, so ticking it during the run
            // takes effect for the self-pairs still to come.
            if (state.pairMode == 1) {
                const bool selfPairsTicked = surface.selfPairsTicked();
                if (j == i && !selfPairsTicked)
                    continue;
            }
            ++state.pairCount;
            const QString &nameB = state.namesB[j];
            const std::optional<QString> value = ComputeLovePercentage(state, countsA.of(state, nameA, i),
                                                                       countsB.of(state, nameB, j), RunPassLimit);
            if (!value)
                return RunFailure::LetterCountTooLarge;
            if (ResultNumber(*value) == 99) {
                ++state.count99;
                state.archiveSearch.add(state.archive99Text, nameA, nameB);
            }
            if (!state.rankIndex.insertPair(firstA + i - 1, firstB + j - 1, *value))
                return RunFailure::RankingFull;
            if (*value == Uncomputable) {
                state.uncomputablePairs.emplace_back(qint16(i), qint16(j));
                ++state.uncomputableCount;
            }
        }
        if (state.abortRequested == 1) {
            state.abortRequested = 0;
            break;
        }
        ShowProgress(surface, ProgressNumber(i, countA));
        surface.setCountersLine(CountersLine(i, state));
    }
    return std::nullopt;
}

} // namespace

void ResetResults(CalcState &state, RunSurface &surface)
{
    surface.setUncomputableText(UncomputableLines());
    surface.setAllResultsText(QString());
    surface.setTopTenText(QString());
    surface.setBottomTenText(QString());
    state.allResultsText.clear();
    state.lastResults = {};
    state.uncomputableText.clear();
    state.uncomputablePairs.clear();
}

void RunAllPairs(CalcState &state, RunSurface &surface)
{
    // A run that ended in a failure left its values in the ranking; the next run
    // inserts into an empty one.
    EmptyRankValues(state);

    std::optional<RunFailure> failure;
    if (!PrepareKeyword(state, surface.keywordText()))
        failure = RunFailure::KeywordTooLong;
    if (!failure) {
        failure = RunPairLoops(state, surface);
        if (failure) {
            // The pairs inserted so far stay readable in the ranking tables.
            SettleRanking(state);
        }
    }
    if (!failure)
        failure = ShowResultTexts(state, surface);
    if (failure)
        ReportRunFailure(surface, *failure);
}
