#include "core/archive.h"

#include "core/casing.h"
#include "core/linebreaks.h"
#include "core/ranking.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One line of an archive: its text, and its text with the break that ends it.
struct Line
{
    QStringView text;
    QStringView withBreak;
};

std::vector<Line> LinesOf(QStringView archive)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    const qsizetype n = archive.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (archive[i] != u'\r' && archive[i] != u'\n')
            continue;
        const qsizetype textEnd = i;
        if (archive[i] == u'\r' && i + 1 < n && archive[i + 1] == u'\n')
            ++i;
        lines.push_back({archive.sliced(start, textEnd - start), archive.sliced(start, i + 1 - start)});
        start = i + 1;
    }
    if (start < n)
        lines.push_back({archive.sliced(start), archive.sliced(start)});
    return lines;
}

std::vector<QStringView> TextsOf(const std::vector<Line> &lines)
{
    std::vector<QStringView> texts;
    texts.reserve(lines.size());
    for (const Line &line : lines)
        texts.push_back(line.text);
    return texts;
}

// Matches `wanted`, in order, to lines of `in`: each wanted line takes the first line
// of the same text after the one the previous match took; one that finds none is left
// unmatched (-1) and the next one searches on from the same place. With Order::Any,
// a line left unmatched then takes the first line of its text that no other took (the
// lines were reordered: a page's merge appends a couple brought back by an undo).
// Lines marked in `skip` take none. Returns, for each wanted line, the index of its
// line in `in`. Linear in the two lengths: for each text, the search goes on where
// the last search for that text stopped. In order, the few lines right after the last
// match are looked at first, which finds every line of an archive that only lost or
// gained a few lines without any index; the index of the places of each text is made
// only when they do not, and then only of the lines after the last match.
enum class Order { Kept, Any };

// How many lines after the last match are compared before the index is made.
constexpr qsizetype NearbyLines = 8;

std::vector<qsizetype> Match(const std::vector<QStringView> &wanted, const std::vector<QStringView> &in,
                             Order order = Order::Kept, const std::vector<bool> &skip = {})
{
    struct Places
    {
        std::vector<qsizetype> at;
        std::size_t next = 0;
        std::size_t nextUnused = 0;
    };
    QHash<QStringView, Places> places;
    bool indexed = false;
    const auto index = [&](qsizetype from) {
        for (qsizetype i = from; i < qsizetype(in.size()); ++i)
            places[in[std::size_t(i)]].at.push_back(i);
        indexed = true;
    };
    if (order == Order::Any)
        index(0);

    std::vector<qsizetype> matched(wanted.size(), -1);
    std::vector<bool> used(in.size(), false);
    qsizetype after = -1;
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        if (!skip.empty() && skip[w])
            continue;
        // The first line of that text after the last match, when it is near.
        qsizetype near = -1;
        for (qsizetype i = after + 1; i < qsizetype(in.size()) && i <= after + NearbyLines; ++i) {
            if (in[std::size_t(i)] == wanted[w]) {
                near = i;
                break;
            }
        }
        if (near < 0) {
            if (!indexed)
                index(after + 1);
            const auto found = places.find(wanted[w]);
            if (found == places.end())
                continue;
            Places &p = found.value();
            while (p.next < p.at.size() && p.at[p.next] <= after)
                ++p.next;
            if (p.next == p.at.size())
                continue;
            near = p.at[p.next++];
        }
        after = near;
        matched[w] = after;
        used[std::size_t(after)] = true;
    }
    if (order == Order::Any) {
        for (std::size_t w = 0; w < wanted.size(); ++w) {
            if (matched[w] >= 0 || (!skip.empty() && skip[w]))
                continue;
            const auto found = places.find(wanted[w]);
            if (found == places.end())
                continue;
            Places &p = found.value();
            while (p.nextUnused < p.at.size() && used[std::size_t(p.at[p.nextUnused])])
                ++p.nextUnused;
            if (p.nextUnused == p.at.size())
                continue;
            matched[w] = p.at[p.nextUnused];
            used[std::size_t(matched[w])] = true;
        }
    }
    return matched;
}

std::vector<QStringView> TextsOf(const QStringList &lines)
{
    return {lines.cbegin(), lines.cend()};
}

// The line of the couple a + b.
QString ArchiveLine(QStringView nameA, QStringView nameB)
{
    QString line;
    line.reserve(nameA.size() + PairLabel::Join.size() + nameB.size() + CrLf.size());
    line += nameA;
    line += PairLabel::Join;
    line += nameB;
    line += CrLf;
    return line;
}

// Appends a line with its break. An empty line ended by LF alone, right after a
// line ended by CR alone (the line between them dropped), would make that CR a CR
// LF and vanish: it is ended by a CR LF of its own instead.
void AppendLine(QString &text, const Line &line)
{
    if (line.withBreak.startsWith(u'\n') && text.endsWith(u'\r'))
        text += CrLf;
    else
        text += line.withBreak;
}

bool IsBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Whether a line of `archive` is `text` exactly (a text of no line break and not
// empty): a place that holds it with a break or an end on either side.
bool HoldsLine(QStringView archive, QStringView text)
{
    for (qsizetype at = archive.indexOf(text); at >= 0; at = archive.indexOf(text, at + 1)) {
        const qsizetype end = at + text.size();
        if ((at == 0 || IsBreak(archive[at - 1])) && (end == archive.size() || IsBreak(archive[end])))
            return true;
    }
    return false;
}

bool EndsWithBreak(const QString &text)
{
    return text.isEmpty() || text.back() == u'\n' || text.back() == u'\r';
}

} // namespace

QStringList ArchiveLines(QStringView archive)
{
    return SplitLines(archive);
}

QSet<QStringView> HeldLines(QStringView archive, const QStringList &lines)
{
    QSet<QStringView> held;
    if (lines.isEmpty())
        return held;
    const QSet<QStringView> wanted(lines.cbegin(), lines.cend());
    qsizetype start = 0;
    const qsizetype n = archive.size();
    const auto take = [&](qsizetype end) {
        const auto found = wanted.constFind(archive.sliced(start, end - start));
        if (found != wanted.cend())
            held.insert(*found);
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (archive[i] != u'\r' && archive[i] != u'\n')
            continue;
        take(i);
        if (archive[i] == u'\r' && i + 1 < n && archive[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        take(n);
    return held;
}

bool HoldsCoupleAnyCase(QStringView archive, QStringView nameA, QStringView nameB)
{
    return HoldsUpperCaseLine(archive, UpperCase(ArchiveLine(nameA, nameB)))
        || HoldsUpperCaseLine(archive, UpperCase(ArchiveLine(nameB, nameA)));
}

bool HoldsLowerCaseCouple(QStringView archive, QStringView nameA, QStringView nameB)
{
    return archive.contains(LowerCase(ArchiveLine(nameA, nameB)))
        || archive.contains(LowerCase(ArchiveLine(nameB, nameA)));
}

bool HoldsUpperCaseLine(QStringView archive, QStringView upperLine)
{
    // Parts of a million characters, each reaching a line's length less one into the
    // next, so that every place the line could start is looked at once.
    constexpr qsizetype Part = 1 << 20;
    const qsizetype overlap = std::max<qsizetype>(upperLine.size() - 1, 0);
    for (qsizetype from = 0; from < archive.size(); from += Part) {
        const qsizetype length = std::min(Part + overlap, archive.size() - from);
        if (UpperCase(archive.sliced(from, length)).contains(upperLine))
            return true;
        if (from + length == archive.size())
            break;
    }
    return upperLine.isEmpty();
}

bool AddLowerCaseCouple(QString &archive, QStringView nameA, QStringView nameB)
{
    if (HoldsLowerCaseCouple(archive, nameA, nameB))
        return false;
    archive += LowerCase(ArchiveLine(nameA, nameB));
    return true;
}

QString MergedArchive(const QString &onDisk, const QString &loaded, const QString &current)
{
    // The common case, and a large archive's close: the disk as this window loaded
    // it, and the window has only added to it. The loaded lines then stay as they
    // are, followed by the added ones the archive does not hold yet.
    if (onDisk == loaded && EndsWithBreak(loaded) && current.startsWith(loaded)) {
        if (current.size() == loaded.size())
            return current;
        const std::vector<Line> added = LinesOf(QStringView(current).sliced(loaded.size()));
        // A few added lines (a close after a run) are each looked for in the loaded
        // archive; many are matched against a set of all its lines.
        constexpr std::size_t FewLines = 16;
        const bool few = added.size() <= FewLines
            && std::none_of(added.begin(), added.end(), [](const Line &line) { return line.text.isEmpty(); });
        QSet<QStringView> held;
        if (!few) {
            for (const Line &line : LinesOf(loaded))
                held.insert(line.text);
        }
        std::vector<bool> kept(added.size(), false);
        bool allKeptAsWritten = true;
        for (std::size_t i = 0; i < added.size(); ++i) {
            const QStringView text = added[i].text;
            kept[i] = !held.contains(text) && !(few && HoldsLine(loaded, text));
            if (kept[i])
                held.insert(text);
            allKeptAsWritten = allKeptAsWritten && kept[i] && added[i].withBreak.endsWith(CrLf)
                && added[i].withBreak.size() == text.size() + CrLf.size();
        }
        // Every added line new and ended by CR LF, as a run adds them: the archive as
        // it stands, without a copy.
        if (allKeptAsWritten)
            return current;
        QString merged;
        merged.reserve(current.size());
        merged += loaded;
        for (std::size_t i = 0; i < added.size(); ++i) {
            if (!kept[i])
                continue;
            merged += added[i].text;
            merged += CrLf;
        }
        return merged;
    }
    const std::vector<Line> loadedLines = LinesOf(loaded);
    const std::vector<Line> currentLines = LinesOf(current);
    const std::vector<qsizetype> kept = Match(TextsOf(currentLines), TextsOf(loadedLines));

    // What this window removed: the loaded lines no line of the current archive took.
    // Each takes out the disk's line that its loaded line matches, the disk's lines
    // matched in order to the loaded ones as above; one whose line the disk holds
    // elsewhere only (moved by hand) takes out the first line of that text.
    std::vector<bool> loadedKept(loadedLines.size(), false);
    for (const qsizetype at : kept) {
        if (at >= 0)
            loadedKept[std::size_t(at)] = true;
    }
    const std::vector<Line> diskLines = LinesOf(onDisk);
    const std::vector<qsizetype> onDiskAt = Match(TextsOf(loadedLines), TextsOf(diskLines));
    std::vector<bool> dropped(diskLines.size(), false);
    QHash<QStringView, int> elsewhere;
    for (std::size_t i = 0; i < loadedLines.size(); ++i) {
        if (loadedKept[i])
            continue;
        if (onDiskAt[i] >= 0)
            dropped[std::size_t(onDiskAt[i])] = true;
        else
            ++elsewhere[loadedLines[i].text];
    }

    QString merged;
    merged.reserve(onDisk.size() + current.size());
    // The lines kept, to tell which added ones the disk holds already: needed only
    // when this window added any.
    const bool added = std::any_of(kept.cbegin(), kept.cend(), [](qsizetype at) { return at < 0; });
    QSet<QStringView> held;
    for (std::size_t i = 0; i < diskLines.size(); ++i) {
        const Line &line = diskLines[i];
        if (dropped[i])
            continue;
        const auto taken = elsewhere.find(line.text);
        if (taken != elsewhere.end() && taken.value() > 0) {
            --taken.value();
            continue;
        }
        if (added)
            held.insert(line.text);
        AppendLine(merged, line);
    }
    if (!EndsWithBreak(merged))
        merged += CrLf;
    // What this window added, unless the disk holds it by now.
    for (std::size_t i = 0; i < currentLines.size(); ++i) {
        const QStringView text = currentLines[i].text;
        if (kept[i] >= 0 || held.contains(text))
            continue;
        held.insert(text);
        merged += text;
        merged += CrLf;
    }
    return merged;
}

QString ArchiveWithoutRows(const QString &archive, const QStringList &shown, const QList<qsizetype> &rows)
{
    const std::vector<Line> lines = LinesOf(archive);
    const std::vector<qsizetype> matched = Match(TextsOf(shown), TextsOf(lines), Order::Any);
    std::vector<bool> dropped(lines.size(), false);
    for (const qsizetype row : rows) {
        if (row >= 0 && row < shown.size() && matched[std::size_t(row)] >= 0)
            dropped[std::size_t(matched[std::size_t(row)])] = true;
    }
    QString result;
    result.reserve(archive.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!dropped[i])
            AppendLine(result, lines[i]);
    }
    return result;
}

QString ArchiveWithoutLines(const QString &archive, const QStringList &texts)
{
    if (texts.isEmpty())
        return archive;
    QHash<QStringView, int> wanted;
    for (const QString &text : texts)
        ++wanted[text];
    const std::vector<Line> lines = LinesOf(archive);
    QString result;
    result.reserve(archive.size());
    for (const Line &line : lines) {
        const auto taken = wanted.find(line.text);
        if (taken != wanted.end() && taken.value() > 0) {
            --taken.value();
            continue;
        }
        AppendLine(result, line);
    }
    return result;
}

QString ArchiveWithRows(const QString &archive, const QStringList &shown, const QList<qsizetype> &rows)
{
    std::vector<bool> restored(std::size_t(shown.size()), false);
    for (const qsizetype row : rows) {
        if (row >= 0 && row < shown.size())
            restored[std::size_t(row)] = true;
    }
    const std::vector<Line> lines = LinesOf(archive);
    const std::vector<qsizetype> matched = Match(TextsOf(shown), TextsOf(lines), Order::Any, restored);

    // Each restored row goes before the line the next kept row matched, or, when no
    // later row matched one, after the line the row before it matched.
    const std::size_t n = restored.size();
    std::vector<qsizetype> nextMatched(n + 1, -1);
    for (std::size_t row = n; row-- > 0;)
        nextMatched[row] = restored[row] || matched[row] < 0 ? nextMatched[row + 1] : matched[row];
    std::vector<QStringList> before(lines.size() + 1);
    qsizetype previous = -1;
    for (std::size_t row = 0; row < n; ++row) {
        if (!restored[row]) {
            if (matched[row] >= 0)
                previous = matched[row];
            continue;
        }
        const qsizetype next = nextMatched[row + 1];
        const qsizetype place = next >= 0 ? next : previous + 1;
        before[std::size_t(place)].append(shown[qsizetype(row)]);
    }

    QString result;
    result.reserve(archive.size());
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        if (!before[i].isEmpty() && !EndsWithBreak(result))
            result += CrLf;
        for (const QString &line : std::as_const(before[i])) {
            result += line;
            result += CrLf;
        }
        if (i < lines.size())
            result += lines[i].withBreak;
    }
    return result;
}

QStringList CouplesMissingFrom(QStringView archive, const QStringList &couples)
{
    const QStringList lines = ArchiveLines(archive);
    QSet<QStringView> held(lines.cbegin(), lines.cend());
    QStringList missing;
    for (const QString &couple : couples) {
        if (!held.contains(couple)) {
            held.insert(couple);
            missing.append(couple);
        }
    }
    return missing;
}

QStringList AppendMissingLines(QString &archive, const QStringList &extra)
{
    if (extra.isEmpty())
        return {};
    QSet<QStringView> held = HeldLines(archive, extra);
    QStringList appended;
    for (const QString &line : extra) {
        if (held.contains(line))
            continue;
        held.insert(line);
        archive += line;
        archive += u"\r\n"_s;
        appended.append(line);
    }
    return appended;
}

bool RemovesLines(const QString &onDisk, const QString &merged)
{
    if (merged.startsWith(onDisk))
        return false;
    QSet<QStringView> held;
    ForEachLine(merged, [&](QStringView line) { held.insert(line); });
    bool lacks = false;
    ForEachLine(onDisk, [&](QStringView line) { lacks = lacks || !held.contains(line); });
    return lacks;
}
