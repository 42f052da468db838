#include "support/literalranking.h"

qint64 LiteralRanking::Number(QStringView value)
{
    qint64 number = 0;
    for (const QChar c : value) {
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

qint64 LiteralRanking::StoredComparison(QStringView value)
{
    return value == u"00" ? 1 : Number(value);
}

bool LiteralRanking::insert(const QString &label, const QString &value)
{
    const int n = pairCount + 1;
    int k = 1;
    if (n > 1) {
        // Scan from the top for the first stored comparison value at or below the
        // new one. Position n holds the empty text, so the scan stops there at the
        // latest, unless n lies beyond the table.
        const qint64 newComparison = NewComparison(value);
        for (k = 1; k <= n; ++k) {
            if (k > last)
                return false;
            if (StoredComparison(rankValue[std::size_t(k)]) <= newComparison)
                break;
        }
    }
    // Move the entries k..n-1 down by one, from the end; the first move fails when
    // n lies beyond the table, before anything has changed.
    for (int m = n; m >= k + 1; --m) {
        if (m > last)
            return false;
        rankLabel[std::size_t(m)] = std::move(rankLabel[std::size_t(m - 1)]);
        rankValue[std::size_t(m)] = std::move(rankValue[std::size_t(m - 1)]);
    }
    rankLabel[std::size_t(k)] = label;
    rankValue[std::size_t(k)] = value;
    pairCount = n;
    return true;
}

void LiteralRanking::emptyValues()
{
    for (int p = 1; p <= pairCount; ++p)
        rankValue[std::size_t(p)].clear();
    pairCount = 0;
}
