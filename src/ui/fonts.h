#pragma once

#include <QFont>
#include <QString>

// The window design names the fonts "MS Sans Serif", "Arial", "Courier New" and
// "Times New Roman". Where they are missing, free faces with the same metrics stand
// in. Call before the first widget exists, so every font resolves through the table.
void RegisterFontSubstitutes();

enum class FontStyle { Regular, Bold, BoldItalic };

// A font of the design: family, size in points (fractional, as designed) and style.
QFont DesignFont(const QString &family, double points, FontStyle style);
