#pragma once

#include <QProxyStyle>

// The style of the option buttons and the check box on the magenta frame: the
// application's style in everything but the keyboard focus mark. The style's own,
// a faint frame in the highlight colour, hardly shows on magenta; this one is a
// dotted frame in the window's text colour, as the view labels draw theirs. It is
// drawn where and when the style would draw its own, after the keyboard moved the
// focus, so a mouse user sees no change and nothing moves.
class FocusMarkStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit FocusMarkStyle(QObject *parent);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};
