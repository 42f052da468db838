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

const QString RankSeparator = u". "_s;
const QString ValueSeparator = u" = "_s;
const QString LineEnd = u"\r\n"_s;

int DecimalDigits(int p)
{
    int digits = 1;
    for (int rest = p; rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

qsizetype RankLineLength(const CalcState &state, int p)
{
    return DecimalDigits(p) + RankSeparator.size() + state.rankLabel[p].size() + ValueSeparator.size()
        + state.rankValue[p].size() + LineEnd.size();
}

QChar *Put(QChar *out, QStringView piece)
{
    return std::copy(piece.begin(), piece.end(), out);
}

// Appends the rank line of rank p by writing its pieces straight into the text: the
// full list takes up to 32 767 of these.
void AppendRankLine(QString &text, const CalcState &state, int p)
{
    const qsizetype start = text.size();
    text.resize(start + RankLineLength(state, p));
    QChar *out = text.data() + start;
    const int digits = DecimalDigits(p);
    for (int i = digits - 1, rest = p; i >= 0; --i, rest /= 10)
        out[i] = QChar(char16_t(u'0' + rest % 10));
    out += digits;
    out = Put(out, RankSeparator);
    out = Put(out, state.rankLabel[p]);
    out = Put(out, ValueSeparator);
    out = Put(out, state.rankValue[p]);
    Put(out, LineEnd);
}

} // namespace

QString FormatRankLine(const CalcState &state, int p)
{
    QString line;
    line.reserve(RankLineLength(state, p));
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

    // The full list reaches 32 767 lines; its length is known before it is built.
    qsizetype length = 0;
    for (int p = 1; p <= pairCount; ++p)
        length += RankLineLength(state, p);
    state.allResultsText.clear();
    state.allResultsText.reserve(length);
    for (int p = 1; p <= pairCount; ++p) {
        AppendRankLine(state.allResultsText, state, p);
        ShowProgress(surface, ProgressNumber(p, pairCount));
    }

    surface.setUncomputableText(state.uncomputableText);

    if (state.allResultsText.size() > ResultsBoxLimit) {
        const QString fileName = ResultsFileName.toString();
        if (!WriteTextFile(fileName, {state.allResultsText, LineEnd}))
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
