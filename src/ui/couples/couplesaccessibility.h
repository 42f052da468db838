#pragma once

// Describes the 99% window to assistive technology: the window is a window of its
// own (Qt would present a plain widget as a filler), and the frame round its list a
// pane, not the window frame a screen reader takes a frame for. Installs them as a
// factory of Qt's. Safe to call any number of times; call it before the window is
// made (MakeApplication does): an interface, once asked for, is kept.
void InstallCouplesAccessibility();
