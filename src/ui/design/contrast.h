#pragma once

#include <QColor>

// Contrast between two colours as the accessibility guidelines measure it: the ratio
// of their relative luminances, each plus 0.05; 1 for equal colours, 21 for black on
// white. Text wants at least 4.5, a focus frame or another mark at least 3.
double ContrastRatio(const QColor &a, const QColor &b);

// `background` itself when `text` on it reaches `minimum`, else the background mixed
// with black (under lighter text) or white (under darker text) by the fewest twentieths
// that reach it.
QColor BackgroundWithContrast(const QColor &background, const QColor &text, double minimum);
