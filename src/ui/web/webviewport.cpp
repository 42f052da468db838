#include "ui/web/webviewport.h"

#include "ui/design/windowcentering.h"

#include <QApplication>
#include <QEvent>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <emscripten/bind.h>

#include <algorithm>

namespace {

void CentreOutlyingWindows()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (!top->isVisible() || !(type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
            continue;
        const QWindow *handle = top->windowHandle();
        const QRect frame = handle ? handle->frameGeometry() : top->frameGeometry();
        if (area.contains(frame))
            continue;
        // Centred by its frame (a window's position is its frame's), the title bar
        // kept on the screen when the screen is too small.
        QPoint place = area.topLeft() + CenteredTopLeft(area.size(), frame.size()).toPoint();
        place.setX(std::max(place.x(), area.left()));
        place.setY(std::max(place.y(), area.top()));
        top->move(place);
    }
}

// After the screen changed, every window is drawn afresh: the platform keeps what it
// drew before in textures that the change leaves stale (the windows turned black or
// took the wrong colours, text boxes white), and only redraws what changes later.
// The style's cached pieces (a scroll bar's groove) were drawn for the old ratio.
void RedrawAllWindows()
{
    QPixmapCache::clear();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        top->update();
        for (QWidget *child : top->findChildren<QWidget *>())
            child->update();
    }
}

// Once the screen's change has reached the windows, and once more when the platform
// has made their new textures.
void FollowScreenChange()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QTimer::singleShot(0, screen, [] {
        CentreOutlyingWindows();
        RedrawAllWindows();
    });
    QTimer::singleShot(250, screen, &RedrawAllWindows);
}

} // namespace

// The page calls it when its pixel ratio changed (a zoom step, a move to another
// display), which the platform does not follow by itself.
EMSCRIPTEN_BINDINGS(hurmila_viewport)
{
    emscripten::function("hurmilaScreenChanged", &FollowScreenChange);
}

namespace {

// A window shown is looked at once it has its place: on a page whose screen had not
// yet grown to the windows' size, it may have been centred on a smaller one.
class ShownWindows : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            QTimer::singleShot(0, this, &CentreOutlyingWindows);
        return false;
    }
};

} // namespace

void KeepWindowsOnPageScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QObject::connect(screen, &QScreen::geometryChanged, screen, &FollowScreenChange);
    qApp->installEventFilter(new ShownWindows(qApp));
}
