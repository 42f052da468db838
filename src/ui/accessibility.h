#pragma once

// Describes the program's own kinds of control to assistive technology (screen
// readers), which Qt's built-in descriptions would present wrongly or as empty:
// - a view label (ClickLabel) is a checkable button that can be pressed;
// - the status strip (StatusStrip) is a status bar, named by the texts it shows;
// - the 99% window's archive surface (ArchiveSurface) exposes its lines as text.
// Safe to call any number of times; the windows call it when they are built.
void InstallAccessibleInterfaces();
