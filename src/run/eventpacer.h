#pragma once

#include <QtGlobal>

// When a run lets a window's events run. A pass of a window's event loop costs more
// than a pair, so a window takes one only when a few milliseconds have gone by since
// its last: at least that often, at the first pair, and before the pair after any
// pair that took longer (with a clock stride of n, within n pairs). A click on
// "&Keskeytä" is answered within that time.
inline constexpr qint64 RunEventIntervalNs = 2'000'000;

class EventPacer
{
public:
    // `clockStride`: dueBy reads the clock only at every this many calls.
    explicit EventPacer(qint64 intervalNs = RunEventIntervalNs, int clockStride = 1)
        : m_intervalNs(intervalNs)
        , m_clockStride(clockStride)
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

    // The same with the clock read only at the first call and at every
    // clockStride-th after it; an interval of 0 reads it at every call.
    template <typename Clock>
    bool dueBy(const Clock &now)
    {
        if (m_started && m_intervalNs > 0 && ++m_unread < m_clockStride)
            return false;
        m_unread = 0;
        return due(now());
    }

    void setInterval(qint64 intervalNs) { m_intervalNs = intervalNs; }

private:
    qint64 m_intervalNs;
    int m_clockStride;
    qint64 m_lastNs = 0;
    bool m_started = false;
    int m_unread = 0; // calls since the clock was last read
};
