#pragma once

#include <QPointF>
#include <QSizeF>

class QWidget;

// CenterOnScreen: moves a top-level window so that its outer rectangle, by its outer
// size as it is now, lies in the middle of its screen, as the designs place their
// windows. Until the window system has framed a window, its outer size is only its
// client area's: a window centred before it is shown is centred again, once, by its
// real outer size, at its show when it is framed by then, else at its first move
// after the show (some window systems put the frame around a window only once it is
// mapped, which moves it).
void CenterOnScreen(QWidget &window);

// The outer top-left corner that centres a window of outer size `window` on a
// screen of size `screen`, in the units given (the windows use twips). The halves
// are not rounded.
constexpr QPointF CenteredTopLeft(QSizeF screen, QSizeF window)
{
    return QPointF((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}
