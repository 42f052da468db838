#pragma once

#include <QString>

struct CalcState;
class RunSurface;

// Empties the result boxes (txtpäättymättömät, txttulokset, txttop10, txtbot10, in
// this order) and the result texts before a run. Nothing else changes.
void ResetResults(CalcState &state, RunSurface &surface);

// The pair loops over the groups ParseNameLists left, A-major, followed by the output
// phase. Prepares the keyword from the keyword box; gives the window's events their
// chance before every pair step (RunSurface::letEventsRun) and honours an abort right
// after it; shows the progress
// and the counters after each group-A name. A failure is reported in a message box
// and ends the run at once, leaving what was done in place.
void RunAllPairs(CalcState &state, RunSurface &surface);
