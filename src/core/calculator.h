#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

struct CalcState;

// Pass limits of the two callers: the pair run and the startup greeting.
inline constexpr qint16 RunPassLimit = 100;
inline constexpr qint16 GreetingPassLimit = 30;

// Prepares the keyword from the keyword box's text: spaces trimmed from both ends,
// upper-cased, split into keyLetters. Returns false, changing nothing, when the
// prepared keyword has more characters than keyLetters holds (12); the keyword box
// itself admits only 8.
bool PrepareKeyword(CalcState &state, QStringView keywordBoxText);

// The love percentage of pairText with the keyword prepared last: the keyword
// letters are counted in pairText, the counts written side by side and the row
// folded by adding neighbours until two digits remain. Returns the digits, or "X"
// when no percentage is reached (a keyword under two characters, a pass that would
// begin with more than 30 digits, or passLimit passes). Returns nullopt when a count
// does not fit the 16-bit letterTally (a name tens of thousands of characters long).
std::optional<QString> ComputeLovePercentage(CalcState &state, QStringView pairText, qint16 passLimit);

// The same for the pair text nameA followed directly by nameB, without building it.
std::optional<QString> ComputeLovePercentage(CalcState &state, QStringView nameA, QStringView nameB, qint16 passLimit);

// How often each keyword letter occurs in a text, for the keyword prepared last:
// tally[k] counts keyLetters(k). Letters are matched one character at a time, so the
// counts of a pair text are the sums of the counts of its two names.
struct KeyLetterCounts
{
    std::array<qint64, 13> tally{}; // [0] unused; keyLetters holds at most 12
};
KeyLetterCounts CountKeyLetters(const CalcState &state, QStringView text);

// The same percentage for the pair text of two names whose counts are known: a run
// counts each name once and computes every pair from the counts.
std::optional<QString> ComputeLovePercentage(CalcState &state, const KeyLetterCounts &nameA,
                                             const KeyLetterCounts &nameB, qint16 passLimit);
