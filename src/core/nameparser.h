#pragma once

#include <QString>
#include <QStringView>

struct CalcState;

// The most lines a name box may hold: the collection needs one table entry per line
// plus one for the empty entry opened after the end marker.
inline constexpr int MaxNameBoxLines = 999;

// The end marker appended to each box's text before it is split.
inline constexpr QChar NameListEndMarker = QChar(0x00A4); // ¤

// The number of lines of a name box's text as the parser collects them: lines end
// at CR, the scan stops at the first end marker, and the text after the last CR
// counts as a line even when it is empty.
int NameBoxLineCount(QStringView boxText);

// Splits the texts of laatikko1 and laatikko2 (CR LF line breaks) into namesA and
// namesB and sets pairMode from whether Option1 is selected. Only CR ends a name;
// spaces are trimmed while the raw name still carries its line-break characters,
// so leading spaces go only on the first line and trailing spaces stay. Entries
// above the new counts keep their raw or earlier contents.
//
// Returns false, changing nothing, when either box holds more than MaxNameBoxLines
// lines, which the 1000-entry tables cannot take.
bool ParseNameLists(CalcState &state, QStringView laatikko1Text, QStringView laatikko2Text, bool option1Selected);
