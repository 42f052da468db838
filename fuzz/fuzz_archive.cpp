// The merge of two windows' archives on arbitrary texts: it never crashes, and it
// keeps its promises whatever the three archives hold. The input is split at its
// first two 0 bytes into the archive on disk, the one loaded and the one held now;
// two more parts, when there are, are the names of a couple the run's indexed search
// looks for in the archive held now, as the plain search does.
#include "core/archive.h"
#include "core/archivesearch.h"
#include "core/casing.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QStringList Lines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.sliced(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.sliced(start);
    return lines;
}

QSet<QString> SetOf(const QStringList &lines)
{
    return {lines.cbegin(), lines.cend()};
}

QHash<QString, int> CountOf(const QStringList &lines)
{
    QHash<QString, int> counts;
    for (const QString &line : lines)
        ++counts[line];
    return counts;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList parts = input.split(QChar(u'\0'));
    const QString onDisk = parts.value(0);
    const QString loaded = parts.value(1);
    const QString current = parts.value(2);

    const QString merged = MergedArchive(onDisk, loaded, current);
    const QSet<QString> disk = SetOf(Lines(onDisk));
    const QSet<QString> before = SetOf(Lines(loaded));
    const QSet<QString> now = SetOf(Lines(current));
    const QSet<QString> result = SetOf(Lines(merged));

    // Nothing but the disk's lines and this window's; ends with a line break.
    Check(result.isEmpty() || merged.endsWith(u'\n') || merged.endsWith(u'\r'));
    for (const QString &line : result)
        Check(disk.contains(line) || now.contains(line));
    // What another window added is never dropped, and what this one added is kept.
    for (const QString &line : disk) {
        if (!before.contains(line))
            Check(result.contains(line));
    }
    for (const QString &line : now) {
        if (!before.contains(line))
            Check(result.contains(line));
    }
    // A line removed here stays removed, unless the disk holds it more often than
    // this window loaded it.
    const QHash<QString, int> onDiskCount = CountOf(Lines(onDisk));
    const QHash<QString, int> loadedCount = CountOf(Lines(loaded));
    for (const QString &line : before) {
        if (!now.contains(line) && onDiskCount.value(line) <= loadedCount.value(line))
            Check(!result.contains(line));
    }
    // Nothing changed here: the disk's archive as it is, once it ends with a break.
    const QString unchanged = MergedArchive(onDisk, loaded, loaded);
    Check(unchanged == onDisk || unchanged == onDisk + u"\r\n"_s);

    // A window's removal of some rows, and its undo.
    const QStringList shown = Lines(loaded);
    QList<qsizetype> rows;
    for (qsizetype i = 0; i < shown.size(); i += 2)
        rows << i;
    const QString without = ArchiveWithoutRows(current, shown, rows);
    Check(Lines(without).size() <= Lines(current).size());
    const QString restored = ArchiveWithRows(without, shown, rows);
    Check(Lines(restored).size() == Lines(without).size() + rows.size());

    // The run's search: the index answers as the whole archive upper-cased does,
    // before and after the couple goes in.
    if (parts.size() >= 5) {
        const QString a = parts[3], b = parts[4];
        const auto plain = [&](const QString &archive) {
            const QString upper = UpperCase(archive);
            return upper.contains(UpperCase(a + u" + "_s + b + u"\r\n"_s))
                || upper.contains(UpperCase(b + u" + "_s + a + u"\r\n"_s));
        };
        QString archive = current;
        AnyCaseArchiveSearch search;
        const bool held = plain(archive);
        Check(search.holds(archive, a, b) == held);
        Check(search.add(archive, a, b) == !held);
        Check(search.holds(archive, b, a) && plain(archive));
    }
    return 0;
}
