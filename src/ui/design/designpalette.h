#pragma once

#include <QPalette>
#include <QWidget>

// The system colours the window designs were drawn in: black window text and text,
// white text-box background, light grey buttons and the blue selection of a light
// desktop (Fusion's own light palette). The two windows draw their fixed colours
// (magenta, light yellow, purple) against these, so a dark desktop scheme never puts
// its near-white text on the windows' light yellow or its dark buttons on magenta.
const QPalette &DesignPalette();

// Gives a window's own controls the whole design palette. Only `widget` and its
// children get it: the menu bar, context menus, message boxes and the input box are
// windows of their own and keep the desktop's colours.
void ApplyDesignPalette(QWidget *widget);
