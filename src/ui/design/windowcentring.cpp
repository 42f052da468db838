#include "ui/design/windowcentring.h"

#include "ui/design/twips.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

const QString RecentringName = u"hurmila-recentring"_s;

QSizeF InTwips(QSize pixels)
{
    return QSizeF(PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()));
}

void MoveToCentre(QWidget &window)
{
    // A top-level window's position is that of its outer top-left corner.
    const QPointF topLeft = CenteredTopLeft(InTwips(window.screen()->geometry().size()),
                                            InTwips(window.frameGeometry().size()));
    window.move(TwipsPoint(topLeft.x(), topLeft.y()));
}

// Centres a window again, once, when at its next show, or at its first move after
// that show, its outer size differs from the one it was centred by; then goes.
class Recentring final : public QObject
{
public:
    explicit Recentring(QWidget &window)
        : QObject(&window)
        , m_window(window)
        , m_centredSize(window.frameGeometry().size())
    {
        setObjectName(RecentringName);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show) {
            m_window.removeEventFilter(this);
            if (recentreIfFramed() || !waitForFirstMove())
                deleteLater();
        }
        return false;
    }

private:
    bool recentreIfFramed()
    {
        if (m_window.frameGeometry().size() == m_centredSize)
            return false;
        MoveToCentre(m_window);
        return true;
    }

    // Returns whether it waits: not for a window with no native window yet.
    bool waitForFirstMove()
    {
        QWindow *handle = m_window.windowHandle();
        if (!handle)
            return false;
        // Putting a frame around the window moves its client area, so either
        // coordinate changes; the first change ends the wait.
        const auto onFirstMove = [this] {
            QObject::disconnect(m_xWatch);
            QObject::disconnect(m_yWatch);
            recentreIfFramed();
            deleteLater();
        };
        m_xWatch = connect(handle, &QWindow::xChanged, this, onFirstMove);
        m_yWatch = connect(handle, &QWindow::yChanged, this, onFirstMove);
        return true;
    }

    QWidget &m_window;
    QSize m_centredSize; // pixels
    QMetaObject::Connection m_xWatch;
    QMetaObject::Connection m_yWatch;
};

} // namespace

void CenterOnScreen(QWidget &window)
{
    delete window.findChild<QObject *>(RecentringName, Qt::FindDirectChildrenOnly);
    MoveToCentre(window);
    if (!window.isVisible())
        new Recentring(window);
}
