#pragma once

#include <QColor>
#include <QWidget>

// Gives a widget a solid background colour of its own. The colour is painted under
// the widget's own drawing instead of going through the palette, so it does not
// spread into the widget's children (buttons, scroll bars) as a palette would.
void SetBackColour(QWidget *widget, const QColor &colour);

// The colour given to SetBackColour, or an invalid colour.
QColor BackColour(const QWidget *widget);
