#pragma once

#include <QPointF>
#include <QSizeF>

// The outer top-left corner that centres a window of outer size `window` on a
// screen of size `screen`, in the units given (the windows use twips). The halves
// are not rounded.
constexpr QPointF CenteredTopLeft(QSizeF screen, QSizeF window)
{
    return QPointF((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}
