#pragma once

class QWidget;

// What the program does around its windows and its loops, the same everywhere but on
// a web page (the WebAssembly build), where the browser owns the loop. On the
// desktop the first two do what the desktop program always did and the third
// nothing; the page's versions are in webpage.cpp.

// Shows a top-level window. A page would otherwise fill itself with the window;
// there it keeps its own size and the place it was centred at, as on a desktop.
void ShowTopLevel(QWidget *window);

// Call right before an event loop starts: the program's own, or a modal one
// (QDialog::exec). On a page such a loop waits for the browser only while no event
// is pending, and a deferred delete that the loop may not deliver (posted before the
// program's loop started, or by the handler around the modal loop) would keep it
// busy for good, the page frozen. Those objects are deleted now instead, as the loop
// that may deliver them would have done on its next pass.
void PrepareEventLoop();

// Lets the browser have the page for a moment during a long task (a run), at most a
// few times a second, so that the window repaints and clicks and keys come through.
// Their handlers run from inside this call. While the page is paused already (a save
// waiting for the browser, storage/pagepause.h) it returns at once.
void LetPageRun();

// Whether a long task's pass of the window's events is of use now: always on the
// desktop. On a page only when LetPageRun gives the browser the page next (or cannot):
// nothing a pass paints or mirrors reaches the screen before that, and clicks and keys
// arrive only then, so the passes in between would only cost the task time.
bool PageRunDue();
