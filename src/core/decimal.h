#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

// The number a text of decimal digits spells, read from its first character:
// nullopt when a character that is not a digit comes before the number passes
// `stopAbove`; once it passes it, the number reached (above stopAbove) without
// reading further. The empty text spells 0. stopAbove is at most a tenth of the
// largest qint64, so the number never overflows.
std::optional<qint64> DecimalDigits(QStringView text, qint64 stopAbove);

// The number a result value spells in decimal ("07" is 7); "X" and the empty text
// are 0. A result value has at most 10 digits (two counts of at most 5 digits).
qint64 ResultNumber(QStringView value);
