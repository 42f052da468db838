#include "core/decimal.h"

#include <limits>

qint64 ResultNumber(QStringView value)
{
    qint64 number = 0;
    for (const QChar c : value) {
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c.unicode() - u'0');
        if (number > std::numeric_limits<qint64>::max() / 10)
            break;
    }
    return number;
}
