#pragma once

#include "run/runfailure.h"

#include <QString>

#include <optional>

struct CalcState;
struct RankedList;
class RunSurface;

// The results file, a bare name resolved against the working directory, and the
// longest full list that is still shown in its box.
inline constexpr QStringView ResultsFileName = u"tulokset.txt";
inline constexpr qsizetype ResultsBoxLimit = 64000;

// The rank line of rank p: "p. label = value" and CR LF. Reads rankLabel/rankValue,
// so the ranking must have been settled.
QString FormatRankLine(const CalcState &state, int p);

// The output phase of a pair run, for the pairs ranked so far: the ten best, the ten
// worst (worst first, with their overall ranks), the full list with the progress
// shown after every line, the uncomputable list, and the full list either built into
// allResultsText for its box or, above ResultsBoxLimit characters, streamed to the
// results file (allResultsText then stays empty) and the file opened in the editor.
// A results file that is one of the settings files (hurmila.ini, its backup or its
// lock file, through any link), a symbolic link or a file with more than one hard
// link is not written: the run fails as for a file that cannot be written.
// Then the bar's sliver and the ranking emptied for the next run. On a failure the
// phase stops where it is, leaving everything done so far in place.
// The full list is kept in state.lastResults as it is settled, before it is shown.
std::optional<RunFailure> ShowResultTexts(CalcState &state, RunSurface &surface);

// Writes a kept list to the file at `path` as the output phase writes the results
// file: the same bytes, through the checked writer, so a failed write leaves the
// previous file as it was. Refused like the results file (false, nothing written)
// when `path` is one of the settings files of the working folder, a symbolic link or
// a file with more than one hard link.
bool WriteResultsFile(const QString &path, const RankedList &results);
