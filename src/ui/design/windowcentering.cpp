#include "ui/design/windowcentering.h"

#include "ui/design/twips.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

const QString RecenteringName = u"hurmila-recentering"_s;

QSizeF InTwips(QSize pixels)
{
    return QSizeF(PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()));
}

void MoveToCenter(QWidget &window)
{
    // A top-level window's position is that of its outer top-left corner.
    const QPointF topLeft = CenteredTopLeft(InTwips(window.screen()->geometry().size()),
                                            InTwips(window.frameGeometry().size()));
    window.move(TwipsPoint(topLeft.x(), topLeft.y()));
}

// Centres a window again, once, when at its next show, or at its first move after
// that show, its outer size differs from the one it was centred by; then goes.
class Recentering final : public QObject
{
public:
    explicit Recentering(QWidget &window)
        : QObject(&window)
        , m_window(window)
        , m_centeredSize(window.frameGeometry().size())
    {
        setObjectName(RecenteringName);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show) {
            m_window.removeEventFilter(this);
            if (recenterIfFramed() || !waitForFirstMove())
                deleteLater();
        }
        return false;
    }

private:
    bool recenterIfFramed()
    {
        if (m_window.frameGeometry().size() == m_centeredSize)
            return false;
        MoveToCenter(m_window);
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
            recenterIfFramed();
            deleteLater();
        };
        m_xWatch = connect(handle, &QWindow::xChanged, this, onFirstMove);
        m_yWatch = connect(handle, &QWindow::yChanged, this, onFirstMove);
        return true;
    }

    QWidget &m_window;
    QSize m_centeredSize; // pixels
    QMetaObject::Connection m_xWatch;
    QMetaObject::Connection m_yWatch;
};

} // namespace

void CenterOnScreen(QWidget &window)
{
    delete window.findChild<QObject *>(RecenteringName, Qt::FindDirectChildrenOnly);
    MoveToCenter(window);
    if (!window.isVisible())
        new Recentering(window);
}
