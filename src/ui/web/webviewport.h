#pragma once

// Keeps the program's windows on the page's screen (the WebAssembly build only): the
// page resizes its screen to fit them (dist/web/overlay.js: a phone's viewport, a
// zoomed desktop's scrolling), and a rotation or a resized browser window changes it
// too; a window that no longer lies wholly on the screen is centred on it again, and
// after any change of the screen's size or pixel ratio every window is drawn afresh
// (the platform would show stale pictures). Call once, after the application is made.
void KeepWindowsOnPageScreen();
