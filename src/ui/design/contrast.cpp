#include "ui/design/contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
double Luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor BackgroundWithContrast(const QColor &background, const QColor &text, double minimum)
{
    // Mixed with black (under lighter text) or white, a twentieth more each step:
    // black or white, where it ends, has the most contrast there is.
    const QColor from = background.toRgb();
    const int towards = Luminance(text) > Luminance(from) ? 0 : 255;
    QColor adjusted = from;
    for (int step = 1; step <= 20 && ContrastRatio(adjusted, text) < minimum; ++step) {
        const double mix = step / 20.0;
        const auto channel = [&](int value) { return qRound(value + (towards - value) * mix); };
        adjusted = QColor(channel(from.red()), channel(from.green()), channel(from.blue()));
    }
    return adjusted;
}
