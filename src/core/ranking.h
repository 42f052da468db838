#pragma once

#include "core/indexedtable.h"

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <map>
#include <vector>

// A pair label held by reference: the two names it joins, sharing their characters
// with the name groups (a QString copy shares, it does not copy), or a label given
// as one whole text. The text "name A + name B" is built only where a label is
// shown or written, so a run of 32 767 pairs of long names holds no label twice.
class PairLabel
{
public:
    static constexpr QStringView Join = u" + ";

    PairLabel() = default;
    explicit PairLabel(const QString &whole)
        : m_first(whole)
    {
    }
    PairLabel(const QString &nameA, const QString &nameB)
        : m_first(nameA)
        , m_second(nameB)
        , m_joined(true)
    {
    }

    qsizetype size() const { return m_joined ? m_first.size() + Join.size() + m_second.size() : m_first.size(); }
    QString text() const;

    // Calls piece(QStringView) for the pieces of the text, in order.
    template <typename Piece>
    void forEachPiece(Piece piece) const
    {
        piece(QStringView(m_first));
        if (m_joined) {
            piece(Join);
            piece(QStringView(m_second));
        }
    }

private:
    QString m_first;
    QString m_second;
    bool m_joined = false;
};

// rankLabel: the labels of the ranking by position, 0 to 32767. Reading a position
// gives its label's text, built then; a position never written reads as the empty
// text. A label above a run's count is a leftover of an earlier run and keeps the
// label that run left there. Like the values' table, it takes its memory at its
// first write (see IndexedTable).
class RankLabelTable
{
public:
    static constexpr int last = 32767;

    QString operator[](int position) const { return at(position).text(); }
    const PairLabel &at(int position) const;
    void set(int position, PairLabel label);

private:
    std::vector<PairLabel> m_items; // empty until the first set()
};

// A run's full ranked list as its output phase found it, kept after the run (whose
// ranking is then emptied) so that it can still be written out: the labels and
// values by rank, rank 1 first. The texts share their characters with the run's
// names and values, so keeping it costs no copy of them.
struct RankedList
{
    std::vector<PairLabel> labels;
    std::vector<QString> values;
    // False until a run's output phase has kept its list; emptied when the next run
    // starts or the boxes are cleared.
    bool kept = false;

    int size() const { return int(labels.size()); }
};

// rankValue: the values of the ranking by position, 0 to 32767; a position never
// written, or emptied at the end of a run, holds the empty text.
using RankValueTable = IndexedTable<QString, 0, RankLabelTable::last>;

// The ranked results of one run, held by comparison value so that an insertion
// costs a look-up instead of shifting half the table. The order it keeps is the
// program's ranking order:
//   - higher comparison values first;
//   - equal values newest first;
//   - a stored "00" compares as 1 while a new "00" compares as 0, so the "00"
//     results sit below every "01", oldest first, and above the "X" results;
//   - "X" (comparison value 0) last, newest first.
// An entry names its label by the numbers of its pieces, texts the index shares
// with their owner: the run's names, added once per run, or whole labels.
class RankIndex
{
public:
    static constexpr int capacity = 32767;

    int size() const { return m_size; }

    // Adds a name that pairs refer to by the number returned: the names added so
    // far are numbered 0 to nameCount() - 1 in the order they were added.
    int addName(const QString &name);
    int nameCount() const { return int(m_pieces.size()); }

    // Puts the pair of two added names, nameA + " + " + nameB, at its rank. Returns
    // false, changing nothing, when the table already holds `capacity` results.
    bool insertPair(int nameA, int nameB, const QString &value);

    // The same for a label given as one text. The program's run ranks pairs of names
    // through insertPair; the tests and the fuzz target rank whole labels through this
    // one, which keeps the same order.
    bool insert(const QString &label, const QString &value);

    // Writes the ranking out to labels and values at positions 1 to its size, rank 1
    // first, so that the tables read as after the same insertions into a plain
    // array. The result texts read them from there.
    void settle(RankLabelTable &labels, RankValueTable &values);

    // Empties values at the positions the last settle wrote and starts an empty
    // ranking. Labels stay as leftovers, which nothing reads.
    void emptyValues(RankValueTable &values);

    void clear();

private:
    struct Entry
    {
        int first;
        int second; // -1: the label is the first piece alone
        QString value;
    };
    struct Bucket
    {
        std::vector<Entry> newestLast;  // read back to front: newest first
        std::vector<Entry> oldestFirst; // "00" results, read front to back
    };

    // Calls visit(entry) for every result, rank 1 first.
    template <typename Visit>
    void forEachInRankOrder(Visit visit) const
    {
        const auto visitBucket = [&visit](const Bucket &bucket) {
            for (auto it = bucket.newestLast.rbegin(); it != bucket.newestLast.rend(); ++it)
                visit(*it);
            for (const Entry &entry : bucket.oldestFirst)
                visit(entry);
        };
        for (const auto &[number, bucket] : m_large)
            visitBucket(bucket);
        for (auto it = m_small.rbegin(); it != m_small.rend(); ++it)
            visitBucket(*it);
    }

    PairLabel label(const Entry &entry) const
    {
        return entry.second < 0 ? PairLabel(m_pieces[std::size_t(entry.first)])
                                : PairLabel(m_pieces[std::size_t(entry.first)], m_pieces[std::size_t(entry.second)]);
    }

    // Comparison values 0 to 99 (every result of a keyword of three or more
    // characters) have a bucket each; larger ones, from two-character keywords, are
    // kept in a map, highest first.
    static constexpr int smallValues = 100;
    std::array<Bucket, smallValues> m_small;
    std::map<qint64, Bucket, std::greater<>> m_large;
    std::vector<QString> m_pieces;

    Bucket &bucket(qint64 number);
    void insertEntry(Entry entry);
    int m_size = 0;
    int m_settled = 0; // positions of the values written by the last settle
};
