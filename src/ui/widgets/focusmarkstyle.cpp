#include "ui/widgets/focusmarkstyle.h"

#include "ui/design/colours.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

// Passing the name makes the proxy create its own base style; passing the application's style
// object would take ownership of it.
FocusMarkStyle::FocusMarkStyle(QObject *parent)
    : QProxyStyle(QApplication::style()->name())
{
    setParent(parent);
}

void FocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (element == PE_PanelButtonCommand && (option->state & State_HasFocus)
        && (option->state & State_KeyboardFocusChange)) {
        // A push button's focus outline is the style's highlight, darkened; in the
        // window's text colour it stands out from magenta and from the button alike.
        QStyleOption focused(*option);
        focused.palette.setColor(QPalette::Highlight, Colours::WindowText());
        QProxyStyle::drawPrimitive(element, &focused, painter, widget);
        return;
    }
    if (element != PE_FrameFocusRect || !(option->state & State_KeyboardFocusChange)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(Colours::WindowText(), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}
