/*
 * Draws doubles from a generator seeded with both halves of the clock's 64-bit milliseconds,
 * folded into 32 bits.
 */
#include "startup/randomsource.h"

#include <QDateTime>

void ClockRandomSource::seedFromClock()
{
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    m_generator.seed(quint32(msecs) ^ quint32(quint64(msecs) >> 32));
}

double ClockRandomSource::next()
{
    return m_generator.generateDouble();
}
