#pragma once

#include <QPalette>
#include <QWidget>

// The system colours the window designs were drawn in: black window text and text,
// white text-box background, light grey buttons and the blue selection of a light
// desktop (Fusion's own light palette). The two windows draw their fixed colours
// (magenta, light yellow, purple) against these, so a dark desktop scheme never puts
// its near-white text on the windows' light yellow or its dark buttons on magenta.
const QPalette &DesignPalette();

// Gives a window or a control of it the whole design palette. The menu bar, context
// menus, message boxes and the input box never get it: they keep the desktop's.
void ApplyDesignPalette(QWidget *widget);
