#pragma once

#include <functional>

class QWidget;

// Runs `task` once `window` has drawn its first frame, in the event loop's pass after
// the one that drew it (or, when the window goes first, never). For what the first
// frame does not need: it is made ready while the user looks at the window, not
// before the window appears.
void AfterFirstFrame(QWidget *window, std::function<void()> task);
