#pragma once

#include "ui/platform/eventloop.h"
#include "ui/platform/pageservices.h"

#include <QString>
#include <QtGlobal>

// Where the program on a web page (the WebAssembly build) differs from the desktop
// program, beside eventloop.h: built for the page only.

// Follows the program's windows from now on: tells the page of each window shown
// (its title), and when one closes, gives the activation back to the window that had
// it before. A page does not, so keys would go nowhere.
void WatchWindowsOnPage();
// Tells the page that the program's last window has closed: the program has ended.
void TellPageClosed();
