#pragma once

#include <QIcon>

// The program's icon with every size of the set, for the windows' title bars and the
// task switcher: Qt picks the size that fits the device pixels and scales the next
// larger one for sizes in between. At 32 px it is the window's hand-drawn icon. Needs
// the application object; every call gives the same set.
QIcon HurmilaIcon();
