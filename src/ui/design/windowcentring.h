#pragma once

#include <QSizeF>

class QWidget;

// A top-level window's screen and outer size in twips, for centring it as the
// designs do. The outer size includes the frame once the window system has framed
// the window; before that it is the client area's.
QSizeF ScreenSizeTwips(const QWidget &window);
QSizeF OuterSizeTwips(const QWidget &window);

// Moves a top-level window so that its outer rectangle, by its outer size as it is
// now, lies in the middle of its screen.
void CenterWindowOnScreen(QWidget &window);
