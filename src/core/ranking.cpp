#include "core/ranking.h"

#include "core/calcstate.h"
#include "core/calculator.h"

bool RankIndex::insert(const QString &label, const QString &value)
{
    if (m_size >= capacity)
        return false;
    if (value == u"00") {
        // Stored as 1, compared as 0 on the way in: below every stored entry of
        // value 1 or more, above the first of value 0.
        m_buckets[1].oldestFirst.push_back({label, value});
    } else {
        m_buckets[ResultNumber(value)].newestLast.push_back({label, value});
    }
    ++m_size;
    return true;
}

void RankIndex::forEachInRankOrder(const std::function<void(const QString &, const QString &)> &visit) const
{
    for (const auto &[number, bucket] : m_buckets) {
        for (auto it = bucket.newestLast.rbegin(); it != bucket.newestLast.rend(); ++it)
            visit(it->label, it->value);
        for (const Entry &entry : bucket.oldestFirst)
            visit(entry.label, entry.value);
    }
}

void RankIndex::clear()
{
    m_buckets.clear();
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
