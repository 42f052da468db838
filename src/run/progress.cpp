#include "run/progress.h"

#include "run/runsurface.h"

#include <QString>

#include <cmath>

using namespace Qt::StringLiterals;

int ProgressNumber(qint64 done, qint64 total)
{
    // nearbyint rounds in the current rounding mode, which is to-nearest-even;
    // qRound and std::round would send the halves away from zero.
    return static_cast<int>(std::nearbyint(static_cast<double>(done) / static_cast<double>(total) * 100.0));
}

void ShowProgress(RunSurface &surface, int number)
{
    surface.setProgressBarWidth(number);
    surface.setProgressCaption(QString::number(number) + u'%');
}
