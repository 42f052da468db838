#pragma once

#include <QtGlobal>

// When a run lets a window's events run. A pass of a window's event loop costs more
// than a pair, so a window takes one only when a few milliseconds have gone by since
// its last: at least that often, at the first pair, and before the pair after any
// pair that took longer. A click on "&Keskeytä" is answered within that time.
inline constexpr qint64 RunEventIntervalNs = 2'000'000;

class EventPacer
{
public:
    explicit EventPacer(qint64 intervalNs = RunEventIntervalNs)
        : m_intervalNs(intervalNs)
    {
    }

    // Whether the events are due at `nowNs` (of a clock that never goes back): at the
    // first call, and once the interval has gone by since the last call that found
    // them due. An interval of 0 finds them due at every call.
    bool due(qint64 nowNs)
    {
        if (m_started && nowNs - m_lastNs < m_intervalNs)
            return false;
        m_started = true;
        m_lastNs = nowNs;
        return true;
    }

    void setInterval(qint64 intervalNs) { m_intervalNs = intervalNs; }

private:
    qint64 m_intervalNs;
    qint64 m_lastNs = 0;
    bool m_started = false;
};
