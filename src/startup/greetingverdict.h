#pragma once

#include <QString>
#include <QStringView>

#include <functional>

struct CalcState;

// The verdict of the startup greeting for result value `value` (two digits, or "X")
// of the pair a1 + a2: a1 is the user's name, a2 the drawn one. The digits are shown
// as given, so 07 keeps its zero. Empty for a number above 99, which only a
// two-letter keyword can give.
QString GreetingMessage(QStringView value, QStringView a1, QStringView a2);

// GreetingVerdict: prepares the keyword from the keyword box's text, computes
// namesA(1) followed by namesA(2) with the greeting's pass limit of 30, notes a 99
// in the archive (in lower case, unless the archive holds it: AddLowerCaseCouple) and
// shows the verdict through showMessage. A letter count too large for the
// calculator's 16-bit tallies gives the "X" verdict.
void GreetingVerdict(CalcState &state, QStringView keywordBoxText,
                     const std::function<void(const QString &)> &showMessage);
