#include "ui/platform/firstframe.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

// Watches the window for its first paint, then hands the task to a zero timer, which
// runs once that paint's pass (the children's paints and the flush) is done. It stays
// with the window afterwards, idle.
class FirstFrameWatch : public QObject
{
public:
    FirstFrameWatch(QWidget *window, std::function<void()> task)
        : QObject(window)
        , m_task(std::move(task))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { std::exchange(m_task, {})(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_task;
    bool m_seen = false;
};

} // namespace

void AfterFirstFrame(QWidget *window, std::function<void()> task)
{
    new FirstFrameWatch(window, std::move(task));
}
