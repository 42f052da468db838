#include "ui/platform/userwait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

UserWaitWatch::UserWaitWatch(std::function<void()> beforeWait, QObject *parent)
    : QObject(parent)
    , m_beforeWait(std::move(beforeWait))
{
    QCoreApplication::instance()->installEventFilter(this);
}

UserWaitWatch::~UserWaitWatch()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool UserWaitWatch::eventFilter(QObject *watched, QEvent *event)
{
    // A window's show event comes before the window system shows it. A dialog's
    // exec() marks it modal before it shows; a box shown with show() is marked by
    // setModal.
    if (event->type() == QEvent::Show && watched->isWidgetType() && !m_running) {
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && (widget->isModal() || widget->testAttribute(Qt::WA_ShowModal))) {
            m_running = true;
            m_beforeWait();
            m_running = false;
        }
    }
    return QObject::eventFilter(watched, event);
}
