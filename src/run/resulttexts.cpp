#include "run/resulttexts.h"

#include "core/calcstate.h"
#include "core/casing.h"
#include "core/linebreaks.h"
#include "core/ranking.h"
#include "run/progress.h"
#include "run/runsurface.h"
#include "storage/fileidentity.h"
#include "storage/settings.h"
#include "storage/textfile.h"
#include "storage/textfilewriter.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Width of the bar after a run: a sliver, so at least one pixel stays visible.
constexpr double BarSliverUnits = 0.01;

constexpr QStringView RankSeparator = u". ";
constexpr QStringView ValueSeparator = u" = ";

// The ranks a list is made of: the run's settled ranking tables, or a list kept
// after the run. Both give rank p's label and value, ranks 1 to count().
struct SettledRanks
{
    const CalcState &state;
    int count() const { return state.pairCount; }
    const PairLabel &label(int p) const { return state.rankLabel.at(p); }
    QStringView value(int p) const { return state.rankValue[p]; }
};

struct KeptRanks
{
    const RankedList &list;
    int count() const { return list.size(); }
    const PairLabel &label(int p) const { return list.labels[std::size_t(p - 1)]; }
    QStringView value(int p) const { return list.values[std::size_t(p - 1)]; }
};

// Calls piece(QStringView) for the pieces of the rank line of rank p, in order: the
// rank, ". ", the label's pieces, " = ", the value, CR LF. The label is never built.
template <typename Ranks, typename Piece>
void ForEachRankLinePiece(const Ranks &ranks, int p, Piece piece)
{
    char16_t digits[10];
    qsizetype count = 0;
    for (int rest = p; count == 0 || rest > 0; rest /= 10)
        digits[count++] = char16_t(u'0' + rest % 10);
    std::reverse(digits, digits + count);
    piece(QStringView(digits, count));
    piece(RankSeparator);
    ranks.label(p).forEachPiece(piece);
    piece(ValueSeparator);
    piece(ranks.value(p));
    piece(CrLf);
}

template <typename Ranks>
qsizetype RankLineLength(const Ranks &ranks, int p)
{
    qsizetype length = 0;
    ForEachRankLinePiece(ranks, p, [&length](QStringView piece) { length += piece.size(); });
    return length;
}

// Appends the rank line of rank p by writing its pieces straight into the text: the
// full list takes up to 32 767 of these.
void AppendRankLine(QString &text, const SettledRanks &ranks, int p)
{
    const qsizetype start = text.size();
    text.resize(start + RankLineLength(ranks, p));
    QChar *out = text.data() + start;
    ForEachRankLinePiece(ranks, p, [&out](QStringView piece) { out = std::copy(piece.begin(), piece.end(), out); });
}

// The progress display after line p of the full list. It changes only when its
// number does, about a hundred times over a list of thousands of lines.
class ListProgress
{
public:
    ListProgress(RunSurface &surface, int lines)
        : m_surface(surface)
        , m_lines(lines)
    {
    }
    void afterLine(int p)
    {
        const int number = ProgressNumber(p, m_lines);
        if (number != m_shown)
            ShowProgress(m_surface, number);
        m_shown = number;
    }

private:
    RunSurface &m_surface;
    int m_lines;
    int m_shown = -1;
};

// The full list in the box: built once, at its known length, with the progress shown
// as the lines are added.
void ShowListInBox(CalcState &state, RunSurface &surface, qsizetype length)
{
    const int pairCount = state.pairCount;
    state.allResultsText.reserve(length);
    ListProgress progress(surface, pairCount);
    const SettledRanks ranks{state};
    for (int p = 1; p <= pairCount; ++p) {
        AppendRankLine(state.allResultsText, ranks, p);
        progress.afterLine(p);
    }
}

// What the full list's pieces tell before it is built: its length, which decides
// between the box and the file, and whether every piece fits Windows-1252, which
// decides the file's encoding before its first byte is written. The ranks,
// separators and line ends are ASCII; the labels' names and the values decide.
struct ListMeasure
{
    qsizetype length = 0;
    bool fitsCodePage = true;
};

template <typename Ranks>
ListMeasure MeasureList(const Ranks &ranks)
{
    ListMeasure measure;
    // The labels' pieces are the run's names, each shared by hundreds of labels, and
    // the values a hundred shared texts: each distinct text is checked once, known by
    // where its characters are and how many of them were checked there.
    std::unordered_map<const QChar *, qsizetype> checked;
    const auto check = [&measure, &checked](QStringView piece) {
        if (!measure.fitsCodePage)
            return;
        const auto [known, added] = checked.try_emplace(piece.data(), piece.size());
        if (added || piece.size() > known->second) {
            known->second = piece.size();
            measure.fitsCodePage = FitsCodePage(piece);
        }
    };
    for (int p = 1; p <= ranks.count(); ++p) {
        measure.length += RankLineLength(ranks, p);
        if (measure.fitsCodePage) {
            ranks.label(p).forEachPiece(check);
            check(ranks.value(p));
        }
    }
    return measure;
}

// The full list, followed by CR LF, streamed to the results file line by line with
// afterLine(p) called as the lines go out: the list is never held whole. A failure is
// kept by the writer and reported by its commit.
template <typename Ranks, typename AfterLine>
void StreamListToFile(const Ranks &ranks, TextFileWriter &file, AfterLine afterLine)
{
    const int count = ranks.count();
    // A line of ordinary names is made whole and written at once; a line of long
    // names goes out piece by piece, each name straight from the ranking.
    constexpr qsizetype LineAtOnce = 4096;
    QString line;
    for (int p = 1; p <= count; ++p) {
        if (RankLineLength(ranks, p) <= LineAtOnce) {
            line.resize(0);
            ForEachRankLinePiece(ranks, p, [&line](QStringView piece) { line += piece; });
            file.write(line);
        } else {
            ForEachRankLinePiece(ranks, p, [&file](QStringView piece) { file.write(piece); });
        }
        afterLine(p);
    }
    file.write(CrLf);
}

// A run's list kept for later: the settled ranking's labels and values.
RankedList KeptList(const CalcState &state)
{
    RankedList list;
    list.labels.reserve(std::size_t(state.pairCount));
    list.values.reserve(std::size_t(state.pairCount));
    for (int p = 1; p <= state.pairCount; ++p) {
        list.labels.push_back(state.rankLabel.at(p));
        list.values.push_back(state.rankValue[p]);
    }
    list.kept = true;
    return list;
}

// The uncomputable list, made of the pairs the run noted, each label in lower case,
// and shown. Each name is lower-cased once, and the list holds it once.
void ShowUncomputableList(CalcState &state, RunSurface &surface)
{
    std::vector<int> numberA(std::size_t(state.groupCount[1]) + 1, -1);
    std::vector<int> numberB(std::size_t(state.groupCount[2]) + 1, -1);
    UncomputableLines &lines = state.uncomputableText;
    lines.clear();
    const auto number = [&lines](std::vector<int> &numbers, const QString &name, int index) {
        int &entry = numbers[std::size_t(index)];
        if (entry < 0)
            entry = lines.addName(LowerCase(name));
        return entry;
    };
    for (const auto &[i, j] : state.uncomputablePairs)
        lines.addLine(number(numberA, state.namesA[i], i), number(numberB, state.namesB[j], j));
    surface.setUncomputableText(lines);
}

} // namespace

QString FormatRankLine(const CalcState &state, int p)
{
    const SettledRanks ranks{state};
    QString line;
    line.reserve(RankLineLength(ranks, p));
    AppendRankLine(line, ranks, p);
    return line;
}

std::optional<RunFailure> ShowResultTexts(CalcState &state, RunSurface &surface)
{
    SettleRanking(state);
    const int pairCount = state.pairCount;
    state.lastResults = KeptList(state);

    QString topText;
    for (int p = 1; p <= std::min(pairCount, 10); ++p)
        topText += FormatRankLine(state, p);
    QString bottomText;
    for (int p = pairCount; p >= std::max(1, pairCount - 9); --p)
        bottomText += FormatRankLine(state, p);
    surface.setTopTenText(topText);
    surface.setBottomTenText(bottomText);

    // The full list reaches 32 767 lines; its length is known from its pieces before
    // it is built, and decides between the box and the file.
    const ListMeasure measure = MeasureList(SettledRanks{state});
    state.allResultsText.clear();

    if (measure.length > ResultsBoxLimit) {
        const QString fileName = ResultsFileName.toString();
        TextFileWriter file(fileName, measure.fitsCodePage);
        // The list is never written through a link: a symbolic link, or a file with
        // another name too, may name the settings of this folder or of any other
        // (or any file at all). The run then fails as for a file that cannot be
        // written, and nothing changes.
        if (!IsSettingsFile(fileName) && !IsLinkedPath(fileName))
            file.open();
        ListProgress progress(surface, pairCount);
        StreamListToFile(SettledRanks{state}, file, [&progress](int p) { progress.afterLine(p); });
        ShowUncomputableList(state, surface);
        if (!file.commit())
            return RunFailure::ResultsFileNotWritten;
        surface.message(u"Tulosista tallennettu nimellä 'tulokset.txt'"_s);
        if (!surface.openInEditor(fileName))
            return RunFailure::EditorNotStarted;
    } else {
        ShowListInBox(state, surface, measure.length);
        ShowUncomputableList(state, surface);
        surface.setAllResultsText(state.allResultsText);
    }

    surface.setProgressBarWidth(BarSliverUnits);
    EmptyRankValues(state);
    return std::nullopt;
}

bool WriteResultsFile(const QString &path, const RankedList &results)
{
    const KeptRanks ranks{results};
    TextFileWriter file(path, MeasureList(ranks).fitsCodePage);
    if (IsSettingsFile(path) || IsLinkedPath(path))
        return false;
    file.open();
    StreamListToFile(ranks, file, [](int) {});
    return file.commit();
}
