/*
 * Ranks results by filing each one in a bucket for its comparison value, so an insertion never
 * shifts the ranking. Names go in through addName first, since entries hold only the numbers it
 * returns. settle then walks the buckets in rank order and copies labels and values into the
 * position tables; emptyValues clears those values and the index together, so it belongs after the
 * tables have been read.
 */
#include "core/ranking.h"

#include "core/decimal.h"

#include <algorithm>

QString PairLabel::text() const
{
    if (!m_joined)
        return m_first;
    QString text;
    text.reserve(size());
    forEachPiece([&text](QStringView piece) { text += piece; });
    return text;
}

const PairLabel &RankLabelTable::at(int position) const
{
    Q_ASSERT(position >= 0 && position <= last);
    if (m_items.empty()) {
        static const PairLabel unwritten;
        return unwritten;
    }
    return m_items[std::size_t(position)];
}

void RankLabelTable::set(int position, PairLabel label)
{
    Q_ASSERT(position >= 0 && position <= last);
    if (m_items.empty())
        m_items.resize(last + 1);
    m_items[std::size_t(position)] = std::move(label);
}

RankIndex::Bucket &RankIndex::bucket(qint64 number)
{
    // 99 goes to the array and 100 to the map, which makes a missing bucket on first use.
    return number < smallValues ? m_small[std::size_t(number)] : m_large[number];
}

int RankIndex::addName(const QString &name)
{
    m_pieces.push_back(name);
    return int(m_pieces.size() - 1);
}

void RankIndex::insertEntry(Entry entry)
{
    const QString &value = entry.value;
    if (value.size() == 2 && value[0] == u'0' && value[1] == u'0') {
        // "00" is stored as 1 but compared as 0 on the way in: below every stored
        // entry of value 1 or more, above the first of value 0.
        bucket(1).oldestFirst.push_back(std::move(entry));
    } else {
        // Added at the back and read from the back, so equal values come newest first: "07" goes
        // to bucket 7, "X" to bucket 0.
        bucket(ResultNumber(value)).newestLast.push_back(std::move(entry));
    }
    ++m_size;
}

bool RankIndex::insertPair(int nameA, int nameB, const QString &value)
{
    if (m_size >= capacity)
        return false;
    insertEntry({nameA, nameB, value});
    return true;
}

bool RankIndex::insert(const QString &label, const QString &value)
{
    if (m_size >= capacity)
        return false;
    insertEntry({addName(label), -1, value});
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
    m_pieces.clear();
    m_size = 0;
}

void RankIndex::settle(RankLabelTable &labels, RankValueTable &values)
{
    int position = 0;
    forEachInRankOrder([&](const Entry &entry) {
        ++position;
        labels.set(position, label(entry));
        values[position] = entry.value;
    });
    // The larger count is kept: after settling 50 positions and then 20, values 21 to 50 are still
    // filled and emptyValues must reach them.
    m_settled = std::max(m_settled, position);
}

void RankIndex::emptyValues(RankValueTable &values)
{
    for (int p = 1; p <= m_settled; ++p)
        values[p].clear();
    m_settled = 0;
    clear();
}
