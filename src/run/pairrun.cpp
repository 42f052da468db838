#include "run/pairrun.h"

#include "core/calcstate.h"
#include "core/nameparser.h"
#include "core/trim.h"
#include "run/runallpairs.h"
#include "run/runsurface.h"

using namespace Qt::StringLiterals;

namespace {

const QString IdleCaption = u"&Laske!"_s;
const QString RunningCaption = u"&Keskeytä"_s;
const QString IdleStatus = u"Hurmila!"_s;

} // namespace

PairRun::PairRun(CalcState &state, RunSurface &surface)
    : m_state(state)
    , m_surface(surface)
{
}

void PairRun::click()
{
    if (m_surface.runButtonCaption() == IdleCaption) {
        if (!m_running)
            start();
        return;
    }
    requestAbort();
}

void PairRun::requestAbort()
{
    if (!m_running)
        return;
    m_surface.setStatusText(u"Keskeytetään laskeminen..."_s);
    m_surface.setRunButtonCaption(IdleCaption);
    m_state.abortRequested = 1;
    m_surface.setStatusText(IdleStatus);
}

void PairRun::start()
{
    m_running = true;
    m_surface.setStatusText(u"Odota hetki..."_s);
    m_surface.setRunButtonCaption(RunningCaption);

    // The names are parsed before the keyword box is filled in and the results are
    // emptied (neither reads a name), so that a box the name tables cannot hold stops
    // the run with nothing changed: the parser refuses it untouched, and the keyword
    // and the previous results stay.
    if (!ParseNameLists(m_state, m_surface.groupAText(), m_surface.groupBText(), m_surface.pairsWithinGroupA())) {
        m_surface.message(u"Liikaa nimiä: yhdessä laatikossa voi olla enintään 999 riviä."_s);
    } else {
        if (Trimmed(m_surface.keywordText(), Spaces).isEmpty())
            m_surface.setKeywordText(u"LOVES"_s);
        ResetResults(m_state, m_surface);
        RunAllPairs(m_state, m_surface);
    }

    m_surface.setRunButtonCaption(IdleCaption);
    m_surface.setStatusText(IdleStatus);
    // An abort asked for after the run's last look at it must not stop the next run.
    m_state.abortRequested = 0;
    m_running = false;
}
