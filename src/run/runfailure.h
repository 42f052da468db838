#pragma once

#include "run/runsurface.h"

#include <QString>

// The failures that end a pair run, by the number its message shows.
enum class RunFailure : int {
    LetterCountTooLarge = 6,    // a letter count above 32767 in one pair
    RankingFull = 9,            // the 32768th pair of a run
    KeywordTooLong = 9,         // a keyword over 12 characters: its tables are full too
    EditorNotStarted = 53,      // the text editor for "tulokset.txt" cannot be started
    ResultsFileNotWritten = 75, // "tulokset.txt" cannot be created or written
};

inline QString RunFailureMessage(RunFailure failure)
{
    return QStringLiteral("Virhe laskutoimituksessa: ") + QString::number(static_cast<int>(failure));
}

inline void ReportRunFailure(RunSurface &surface, RunFailure failure)
{
    surface.message(RunFailureMessage(failure));
}
