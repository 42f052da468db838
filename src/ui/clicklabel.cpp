/*
 * Makes a text label work as a button: a left click released inside it, or a plain Space, Return
 * or Enter, ends in click(), which only emits clicked(). The checked state is separate, and a
 * click leaves it as it is.
 */
#include "ui/clicklabel.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

ClickLabel::ClickLabel(QWidget *parent)
    : QLabel(parent)
{
    // Tab reaches the label, but a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void ClickLabel::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    QAccessible::State changed;
    // Tells which state changed, not its new value, so it is true for unchecking too.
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
    // The accepted press brings the release here, even from outside the label.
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
    // Enter on the number pad carries KeypadModifier, which must not block it.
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

    // The mark goes round the caption as drawn (from the top edge), kept inside the label.
    QStyleOptionFocusRect option;
    option.initFrom(this);
    const QRect caption = fontMetrics().boundingRect(contentsRect(), int(alignment()), text());
    // A caption 40 pixels wide gets a mark of 44, if the label has room.
    option.rect = caption.adjusted(-2, 0, 2, 0).intersected(rect());
    option.backgroundColor = palette().color(QPalette::Window);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}
