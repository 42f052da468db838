/*
 * Builds one fixed light palette on first use and hands out that same object from then on, so
 * widgets given it look alike whatever the desktop's scheme.
 */
#include "ui/design/designpalette.h"

namespace {

// A light desktop's colours, as Fusion draws them there. Written out rather than
// asked of the style: Qt's styles follow a dark desktop's scheme themselves.
QPalette LightPalette()
{
    const QColor window(239, 239, 239);
    const QColor disabledText(190, 190, 190);
    // Argument order: window text, button, light, dark, mid, text, bright text, base, window.
    // These colours go into the active, inactive and disabled groups alike.
    QPalette palette(Qt::black, window, Qt::white, QColor(159, 159, 159), QColor(184, 184, 184), Qt::black, Qt::white,
                     Qt::white, window);
    palette.setColor(QPalette::Shadow, QColor(118, 118, 118));
    palette.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
    palette.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    // The disabled overrides come last: setColor without a group writes to every group, so a
    // Highlight line placed after them would wipe out the disabled grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    return palette;
}

} // namespace

const QPalette &DesignPalette()
{
    static const QPalette palette = LightPalette();
    return palette;
}

void ApplyDesignPalette(QWidget *widget)
{
    widget->setPalette(DesignPalette());
}
