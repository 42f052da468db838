#include "run/resulttexts.h"

#include "core/calcstate.h"
#include "core/ranking.h"
#include "run/progress.h"
#include "run/runsurface.h"
#include "storage/textfile.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Width of the bar after a run: a sliver, so at least one pixel stays visible.
constexpr double BarSliverUnits = 0.01;

// Appends the rank line of rank p without building the pieces as texts of their own:
// the full list takes up to 32767 of these.
void AppendRankLine(QString &text, const CalcState &state, int p)
{
    char16_t digits[10];
    int n = 0;
    for (unsigned rest = unsigned(p); n == 0 || rest > 0; rest /= 10)
        digits[n++] = char16_t(u'0' + rest % 10);
    while (n > 0)
        text += QChar(digits[--n]);
    text += u". ";
    text += state.rankLabel[p];
    text += u" = ";
    text += state.rankValue[p];
    text += u"\r\n";
}

} // namespace

QString FormatRankLine(const CalcState &state, int p)
{
    QString line;
    line.reserve(10 + 2 + state.rankLabel[p].size() + 3 + state.rankValue[p].size() + 2);
    AppendRankLine(line, state, p);
    return line;
}

std::optional<RunFailure> ShowResultTexts(CalcState &state, RunSurface &surface)
{
    SettleRanking(state);
    const int pairCount = state.pairCount;

    QString topText;
    for (int p = 1; p <= std::min(pairCount, 10); ++p)
        topText += FormatRankLine(state, p);
    QString bottomText;
    for (int p = pairCount; p >= std::max(1, pairCount - 9); --p)
        bottomText += FormatRankLine(state, p);
    surface.setTopTenText(topText);
    surface.setBottomTenText(bottomText);

    state.allResultsText.clear();
    for (int p = 1; p <= pairCount; ++p) {
        AppendRankLine(state.allResultsText, state, p);
        ShowProgress(surface, ProgressNumber(p, pairCount));
    }

    surface.setUncomputableText(state.uncomputableText);

    if (state.allResultsText.size() > ResultsBoxLimit) {
        const QString fileName = ResultsFileName.toString();
        if (!WriteTextFile(fileName, state.allResultsText + u"\r\n"_s))
            return RunFailure::ResultsFileNotWritten;
        surface.message(u"Tulosista tallennettu nimellä 'tulokset.txt'"_s);
        if (!surface.openInEditor(fileName))
            return RunFailure::EditorNotStarted;
    } else {
        surface.setAllResultsText(state.allResultsText);
    }

    surface.setProgressBarWidth(BarSliverUnits);
    EmptyRankValues(state);
    return std::nullopt;
}
