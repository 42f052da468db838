#pragma once

#include <QIcon>

// The program's icon with every size of the set, for the windows' title bars and the
// task switcher: Qt picks the size that fits the device pixels and scales the next
// larger one for sizes in between. At 32 px it is the window's hand-drawn icon. Needs
// the application object; every call gives the same set.
QIcon HurmilaIcon();

// Makes HurmilaIcon the icon of every window of the program. The main window does so
// once it has drawn its first frame: X11 reads every size of a window's icon when the
// window is made, which the first frame need not wait for. A box shown before that (the
// greeting's) does so itself.
void UseHurmilaIcon();
