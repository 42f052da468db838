#pragma once

#include <QProxyStyle>

// The style of the option buttons, the check box and the push buttons on magenta: the
// application's style in everything but the keyboard focus mark. The style's own,
// a faint frame in the highlight colour, hardly shows on magenta; this one is a
// dotted frame in the window's text colour, as the view labels draw theirs. It is
// drawn where and when the style would draw its own, after the keyboard moved the
// focus, so a mouse user sees no change and nothing moves. The push buttons on
// magenta have it too: their focus outline is drawn in the window's text colour
// instead of the highlight's.
class FocusMarkStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit FocusMarkStyle(QObject *parent);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};
