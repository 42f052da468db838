#pragma once

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <vector>

struct CalcState;

// The ranked results of one run, held by comparison value so that an insertion
// costs a map look-up instead of shifting half the table. The order it keeps is the
// program's ranking order:
//   - higher comparison values first;
//   - equal values newest first;
//   - a stored "00" compares as 1 while a new "00" compares as 0, so the "00"
//     results sit below every "01", oldest first, and above the "X" results;
//   - "X" (comparison value 0) last, newest first.
class RankIndex
{
public:
    static constexpr int capacity = 32767;

    int size() const { return m_size; }

    // Puts a result at its rank. Returns false, changing nothing, when the table
    // already holds `capacity` results.
    bool insert(const QString &label, const QString &value);

    // Calls visit(label, value) for every result, rank 1 first.
    template <typename Visit>
    void forEachInRankOrder(Visit visit) const
    {
        const auto visitBucket = [&visit](const Bucket &bucket) {
            for (auto it = bucket.newestLast.rbegin(); it != bucket.newestLast.rend(); ++it)
                visit(it->label, it->value);
            for (const Entry &entry : bucket.oldestFirst)
                visit(entry.label, entry.value);
        };
        for (const auto &[number, bucket] : m_large)
            visitBucket(bucket);
        for (auto it = m_small.rbegin(); it != m_small.rend(); ++it)
            visitBucket(*it);
    }

    void clear();

private:
    struct Entry
    {
        QString label;
        QString value;
    };
    struct Bucket
    {
        std::vector<Entry> newestLast; // read back to front: newest first
        std::vector<Entry> oldestFirst; // "00" results, read front to back
    };
    // Comparison values 0 to 99 (every result of a keyword of three or more
    // characters) have a bucket each; larger ones, from two-character keywords, are
    // kept in a map, highest first.
    static constexpr int smallValues = 100;
    std::array<Bucket, smallValues> m_small;
    std::map<qint64, Bucket, std::greater<>> m_large;

    Bucket &bucket(qint64 number);
    int m_size = 0;

    friend void SettleRanking(CalcState &state);
    friend void EmptyRankValues(CalcState &state);
    int m_settled = 0; // positions of rankValue written by the last SettleRanking
};

// Inserts a computed pair into the run's ranking. Returns false, changing nothing,
// when the ranking is full: the 32768th pair of one run has no place.
bool InsertRanked(CalcState &state, const QString &label, const QString &value);

// Writes the ranking out to rankLabel and rankValue at positions 1 to its size,
// rank 1 first, so that the tables read as after the same insertions into a plain
// array. The result texts read them from there.
void SettleRanking(CalcState &state);

// Empties rankValue at the positions the last SettleRanking wrote and starts an
// empty ranking. Labels stay as leftovers, which nothing reads.
void EmptyRankValues(CalcState &state);
