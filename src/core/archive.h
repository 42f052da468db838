#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

// The rules of the archive of 99% couples: a text of lines, each a pair label ended
// by CR LF, in the order added. Lines are compared exactly; a line break is CR LF, CR
// or LF (a file edited by hand), and the breaks of the lines that stay are kept as
// they are. Lines this program adds end with CR LF: the line of the couple a + b is
// "a + b" and CR LF.

// The archive's lines, without their breaks, as a window shows them.
QStringList ArchiveLines(QStringView archive);

// Which of `lines` the archive holds as lines (compared exactly), as views of the
// texts of `lines` (valid while they are): one pass over the archive, holding nothing
// but a set of `lines`.
QSet<QStringView> HeldLines(QStringView archive, const QStringList &lines);

// The two searches for a couple already archived. They differ on purpose, and each
// is a plain substring search of the couple's line with its CR LF, so a line for
// "Hanna + Ville" also holds "Anna + Ville".
//
// The run's search: the line of a + b or of b + a, in any letter case.
bool HoldsCoupleAnyCase(QStringView archive, QStringView nameA, QStringView nameB);
// The greeting's search: the line of a + b or of b + a in lower case, as an exact,
// case-sensitive run of characters (the greeting archives its couples in lower case,
// so a couple a run archived with capitals is not found).
bool HoldsLowerCaseCouple(QStringView archive, QStringView nameA, QStringView nameB);

// The plain search under both: whether the archive, upper-cased, holds `upperLine`
// (upper-cased already, its line break included) anywhere. Upper-cases a part of the
// archive at a time, so it never holds a copy of a large one. The run searches through
// AnyCaseArchiveSearch (core/archivesearch.h), which answers the same from an index.
bool HoldsUpperCaseLine(QStringView archive, QStringView upperLine);

// The greeting's note: appends the line of a + b in lower case to `archive` unless
// HoldsLowerCaseCouple; returns whether it did.
bool AddLowerCaseCouple(QString &archive, QStringView nameA, QStringView nameB);

// The archive to save: the archive on disk now (`onDisk`), minus the lines this
// window removed, plus the lines it added that the result does not hold yet, in the
// order added. What this window removed and added is read from the archive it loaded
// (`loaded`) and the one it holds now (`current`): the lines of `current` are
// matched, in order, to lines of `loaded`; a line of `loaded` left unmatched was
// removed here, a line of `current` left unmatched was added here. So a couple removed
// here and found again by a later run counts as added and is archived again. A
// removed line takes one line of the same text out of the disk's archive; where the
// disk holds it no longer (another window removed it too), nothing. Lines another
// window added are never dropped, and a removal here is never undone by what the
// disk holds. With `current` equal to `loaded` the result is `onDisk`; with `onDisk`
// equal to `loaded` it is `current` (duplicate additions aside).
QString MergedArchive(const QString &onDisk, const QString &loaded, const QString &current);

// `archive` without the lines `rows` of `shown`, the lines a window shows of it: the
// lines of `shown` are matched in order to lines of `archive` (which may hold more,
// added since, and, after a page's save, a line brought back elsewhere), a line found
// only out of order to the first line of its text left over, and the matched lines of
// the given rows are dropped. A row whose line `archive` no longer holds drops
// nothing.
QString ArchiveWithoutRows(const QString &archive, const QStringList &shown, const QList<qsizetype> &rows);

// `archive` without one line for each text of `texts`: the first line of that text
// that no earlier text of `texts` took (a text given twice takes two lines). A text
// the archive does not hold takes nothing; the breaks of the lines that stay are kept.
QString ArchiveWithoutLines(const QString &archive, const QStringList &texts);

// `archive` with the lines `rows` of `shown` put back where they were: the other rows
// of `shown` are matched to lines of `archive` as above, and each row put back goes in
// right before the line the next matched row took, or, when no later row matched,
// right after the line the row before it took (at the start when none did); its line
// ends with CR LF. Undoes ArchiveWithoutRows for the same `shown` and `rows`, also
// when lines were added to the archive in between.
QString ArchiveWithRows(const QString &archive, const QStringList &shown, const QList<qsizetype> &rows);

// The couples of `couples` that the archive holds no line of exactly, each once, in
// their order: what bringing them in adds, each as a line ended by CR LF.
QStringList CouplesMissingFrom(QStringView archive, const QStringList &couples);

// The lines of `extra` that `archive` does not hold yet, appended to it, each once and
// ended by CR LF; returns them.
QStringList AppendMissingLines(QString &archive, const QStringList &extra);

// Whether `merged` lacks a line of `onDisk`: writing it over `onDisk` removes couples.
bool RemovesLines(const QString &onDisk, const QString &merged);
