#pragma once

#include <QIcon>

// The sizes, in pixels, of the program's icon set: the PNG renderings compiled in and
// installed in the desktop's icon theme.
inline constexpr int HurmilaIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The program's icon with every size of the set, for the windows' title bars and the
// task switcher: Qt picks the size that fits the device pixels and scales the next
// larger one for sizes in between. At 32 px it is the window's hand-drawn icon.
QIcon HurmilaIcon();
