/*
 * Keeps a widget's colour in a dynamic property and fills it in from an event filter, which sees
 * the paint event before the widget does.
 */
#include "ui/design/backcolour.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr char BackColourProperty[] = "hurmilaBackColour";

// Fills the widget's exposed area before the widget paints itself.
class BackColourPainter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *widget = static_cast<QWidget *>(watched);
            QPainter painter(widget);
            painter.fillRect(static_cast<QPaintEvent *>(event)->rect(), BackColour(widget));
        }
        // False passes the paint event on, so the widget draws over the fill.
        return false;
    }
};

} // namespace

void SetBackColour(QWidget *widget, const QColor &colour)
{
    // A valid property means the filter is already installed, so a second call only changes the
    // colour.
    if (!widget->property(BackColourProperty).isValid())
        widget->installEventFilter(new BackColourPainter(widget));
    widget->setProperty(BackColourProperty, colour);
    widget->update();
}

QColor BackColour(const QWidget *widget)
{
    return widget->property(BackColourProperty).value<QColor>();
}
