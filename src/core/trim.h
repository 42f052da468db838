#pragma once

#include <QStringView>

// What the keyword and the names are trimmed of: the space character (U+0020)
// alone; tabs and every other character stay.
inline constexpr QStringView Spaces = u" ";

// The text without its leading and trailing characters that occur in
// `characters`.
QStringView Trimmed(QStringView text, QStringView characters);
