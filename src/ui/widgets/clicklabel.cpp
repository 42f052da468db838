/*
 * Mouse and keyboard both end in click(), which only emits clicked(); the checked state changes
 * only through setChecked(), so the receiver of the signal has to set it. Painting leaves the
 * caption to QLabel and adds the focus mark on top.
 */
#include "ui/widgets/clicklabel.h"

#include "ui/design/colours.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ClickLabel::ClickLabel(QWidget *parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void ClickLabel::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    QAccessible::State changed;
    // The event's state names the flags that changed, not their new values, so this is true when
    // unchecking too.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ClickLabel::click()
{
    emit clicked();
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps the mouse grabbed here, so the release arrives even when the
    // pointer has left the label; the release handler therefore tests the position.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        click();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    // Enter on the number pad carries KeypadModifier, which must not count as a modifier here.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain) {
            event->accept();
            // A held key clicks once; its repeats are swallowed.
            if (!event->isAutoRepeat())
                click();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;

    // A dotted frame round the caption as drawn, in the window's text colour: the
    // style's own focus frame barely shows on the magenta background.
    const QRect caption = fontMetrics().boundingRect(contentsRect(), int(alignment()), text());
    const QRect mark = caption.adjusted(-2, 0, 2, 0).intersected(rect());
    QPainter painter(this);
    painter.setPen(QPen(Colours::WindowText(), 1, Qt::DotLine));
    painter.drawRect(mark.adjusted(0, 0, -1, -1));
}
