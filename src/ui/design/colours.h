#pragma once

#include "ui/design/designpalette.h"

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <QtGlobal>

// Colours of the window design are written &H00BBGGRR: blue in the high byte, red in
// the low one. FromBgr reads them as written, so the layout can quote them.
constexpr QRgb FromBgr(quint32 bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace Colours {
inline constexpr QRgb Magenta = FromBgr(0x00FF00FF);     // red 255, green 0, blue 255
inline constexpr QRgb LightYellow = FromBgr(0x0080FFFF); // red 255, green 255, blue 128
inline constexpr QRgb Grey = FromBgr(0x00C0C0C0);        // red 192, green 192, blue 192
inline constexpr QRgb StripPurple = FromBgr(0x00C000C0); // red 192, green 0, blue 192
inline constexpr QRgb Black = FromBgr(0x00000000);

// The system's window-text colour (&H80000008&), as the design's light desktop has
// it, whatever the desktop's own scheme.
inline QColor WindowText()
{
    return DesignPalette().color(QPalette::Active, QPalette::WindowText);
}
} // namespace Colours

// Sets the colour a label, option button or check box draws its text in. The disabled
// look is left to the style, so a disabled control still looks disabled.
inline void SetTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    widget->setPalette(palette);
}

inline QColor TextColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::Active, QPalette::WindowText);
}
