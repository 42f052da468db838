#pragma once

#include <QtGlobal>

class RunSurface;

// The progress number: done / total × 100 in double precision, rounded to the
// nearest whole number with halves to the even neighbour (1/8 gives 12, 3/8 gives 38).
int ProgressNumber(qint64 done, qint64 total);

// Shows a progress number as the bar's width and as the caption "N%".
void ShowProgress(RunSurface &surface, int number);
