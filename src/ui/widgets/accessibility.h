#pragma once

// Describes the program's own kinds of control to assistive technology (screen
// readers), which Qt's built-in descriptions would present wrongly or as empty:
// - a view label (ClickLabel) is a checkable button that can be pressed;
// - the status strip (StatusStrip) is a status bar, named by the texts it shows;
// - the archive surface (ArchiveSurface) is a list of its lines, and exposes them as
//   text too.
// (The 99% window's are in ui/couples: InstallCouplesAccessibility.)
// Installs them as a factory of Qt's, so the controls themselves know nothing of
// them. Safe to call any number of times. Call it before any of these controls is
// made (MakeApplication does): an interface, once asked for, is kept for the
// control's lifetime, and the first text a control shows already asks for it while a
// screen reader listens.
void InstallAccessibleInterfaces();
