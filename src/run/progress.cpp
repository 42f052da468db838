#include "run/progress.h"

#include "run/runsurface.h"

#include <QString>

#include <array>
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
    // The output phase shows the progress after every line of the full list, so the
    // 101 captions are made once and shared.
    static const std::array<QString, 101> captions = [] {
        std::array<QString, 101> texts;
        for (int n = 0; n <= 100; ++n)
            texts[std::size_t(n)] = QString::number(n) + u'%';
        return texts;
    }();
    surface.setProgressBarWidth(number);
    surface.setProgressCaption(number >= 0 && number <= 100 ? captions[std::size_t(number)]
                                                            : QString::number(number) + u'%');
}
