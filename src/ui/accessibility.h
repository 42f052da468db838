#pragma once

// Describes the program's own kinds of control to assistive technology (screen
// readers), which Qt's built-in descriptions would present wrongly or as empty:
// - a view label (ClickLabel) is a checkable button that can be pressed;
// - the status strip (StatusStrip) is a status bar, named by the texts it shows;
// - the 99% window (CouplesWindow) is a window, the frame of its list a pane, and its
//   archive surface (ArchiveSurface) exposes its lines as text.
// Safe to call any number of times. The controls of these kinds call it as they are
// made: an interface, once asked for, is kept for the control's lifetime, and the
// first text a control shows already asks for it while a screen reader listens.
void InstallAccessibleInterfaces();
