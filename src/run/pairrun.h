#pragma once

struct CalcState;
class RunSurface;

// The run button (Command1) and the run it starts. The window forwards the button's
// clicks to click(); while a run lets the window's events run, a further click asks
// it to stop. Holds the busy flag that keeps a second run from starting inside the
// first.
class PairRun
{
public:
    PairRun(CalcState &state, RunSurface &surface);

    // The click handler of Command1. With the caption "&Laske!" it runs all pairs and
    // returns when the run has ended; with "&Keskeytä" (a click during a run) it asks
    // for the abort and returns at once. A click that finds "&Laske!" again while a
    // run is still in progress (its abort asked for but not yet noticed) does nothing.
    void click();

    // True from the start of a run's click until the run has ended.
    bool isRunning() const { return m_running; }

    // Asks a run in progress to stop, as a click on "&Keskeytä" does; nothing when no
    // run is in progress. For closing the window during a run: ask for the abort,
    // let the run's click return (the output phase finishes), then close.
    void requestAbort();

private:
    void start();

    CalcState &m_state;
    RunSurface &m_surface;
    bool m_running = false;
};
