#include "ui/design/windowcentring.h"

#include "startup/centering.h"
#include "ui/design/twips.h"

#include <QScreen>
#include <QWidget>

namespace {
QSizeF InTwips(QSize pixels)
{
    return QSizeF(PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()));
}
} // namespace

QSizeF ScreenSizeTwips(const QWidget &window)
{
    return InTwips(window.screen()->geometry().size());
}

QSizeF OuterSizeTwips(const QWidget &window)
{
    return InTwips(window.frameGeometry().size());
}

void CenterWindowOnScreen(QWidget &window)
{
    // A top-level window's position is that of its outer top-left corner.
    const QPointF topLeft = CenteredTopLeft(ScreenSizeTwips(window), OuterSizeTwips(window));
    window.move(TwipsPoint(topLeft.x(), topLeft.y()));
}
