#include "core/ranking.h"

#include "core/calcstate.h"
#include "core/calculator.h"

RankIndex::Bucket &RankIndex::bucket(qint64 number)
{
    return number < smallValues ? m_small[std::size_t(number)] : m_large[number];
}

bool RankIndex::insert(const QString &label, const QString &value)
{
    if (m_size >= capacity)
        return false;
    if (value.size() == 2 && value[0] == u'0' && value[1] == u'0') {
        // "00" is stored as 1 but compared as 0 on the way in: below every stored
        // entry of value 1 or more, above the first of value 0.
        bucket(1).oldestFirst.push_back({label, value});
    } else {
        bucket(ResultNumber(value)).newestLast.push_back({label, value});
    }
    ++m_size;
    return true;
}

void RankIndex::clear()
{
    // The small buckets keep their storage for the next run.
    for (Bucket &bucket : m_small) {
        bucket.newestLast.clear();
        bucket.oldestFirst.clear();
    }
    m_large.clear();
    m_size = 0;
}

bool InsertRanked(CalcState &state, const QString &label, const QString &value)
{
    return state.rankIndex.insert(label, value);
}

void SettleRanking(CalcState &state)
{
    int position = 0;
    state.rankIndex.forEachInRankOrder([&](const QString &label, const QString &value) {
        ++position;
        state.rankLabel[position] = label;
        state.rankValue[position] = value;
    });
    state.rankIndex.m_settled = std::max(state.rankIndex.m_settled, position);
}

void EmptyRankValues(CalcState &state)
{
    for (int p = 1; p <= state.rankIndex.m_settled; ++p)
        state.rankValue[p].clear();
    state.rankIndex.m_settled = 0;
    state.rankIndex.clear();
}
