#pragma once

#include <QApplication>

#include <memory>

// The program's QApplication, set up as the program, its screenshot tool and its
// benchmarks all run it: the event dispatcher, the style the window is laid out in,
// the desktop entry and icon, the font substitutes, Qt's own texts in Finnish, and
// the accessible interfaces of the program's own controls and of the 99% window.
// Call it before any widget exists; `argc` must outlive the application.
std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv);
