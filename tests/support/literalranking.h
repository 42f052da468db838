#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The ranking as a plain pair of arrays, positions 0 to 32767, with no index beside
// them: every insertion scans from the top for its place and shifts the entries
// below it down by one. It is deliberately the slow, obvious form, kept as the
// reference that the production ranking is compared with (tests) and measured
// against (benchmarks).
class LiteralRanking
{
public:
    static constexpr int last = 32767;

    std::vector<QString> rankLabel = std::vector<QString>(last + 1);
    std::vector<QString> rankValue = std::vector<QString>(last + 1);
    int pairCount = 0;

    // The number a value text spells in decimal; a text that is not all digits
    // ("X", the empty text) is 0.
    static qint64 Number(QStringView value);

    // A stored "00" compares as 1; everything else by its number.
    static qint64 StoredComparison(QStringView value);

    // A new "00" compares as 0, like "X".
    static qint64 NewComparison(QStringView value) { return Number(value); }

    // Counts the pair and puts it at its rank. Returns false, changing nothing, when
    // the scan or the first move would reach beyond position 32767.
    bool insert(const QString &label, const QString &value);

    // The end of a run: the values it used are emptied, the labels stay.
    void emptyValues();
};
