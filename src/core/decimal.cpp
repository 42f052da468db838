/*
 * Reads decimal digits into a number, stopping early once a given bound is passed.
 */
#include "core/decimal.h"

#include <limits>

std::optional<qint64> DecimalDigits(QStringView text, qint64 stopAbove)
{
    Q_ASSERT(stopAbove >= 0 && stopAbove <= std::numeric_limits<qint64>::max() / 10);
    qint64 number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
        // With stopAbove 50, "127x" gives 1, 12, 127 and stops there, before the x is looked at.
        if (number > stopAbove)
            break;
    }
    return number;
}

qint64 ResultNumber(QStringView value)
{
    return DecimalDigits(value, std::numeric_limits<qint64>::max() / 10).value_or(0);
}
