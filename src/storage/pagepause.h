#pragma once

// While the program on a web page (the WebAssembly build) waits for the browser: a
// run's pause (LetPageRun) or a save waiting for the browser's storage
// (SettingsStore::changed). The page's events run during the wait, and a handler that
// runs meanwhile may not wait for the browser once more: it sees PageIsPaused() and
// leaves that to the wait under way. Never paused on the desktop.

// True while a PagePause lives.
bool PageIsPaused();

// Marks the page paused for as long as it lives.
class PagePause
{
public:
    PagePause();
    ~PagePause();
    PagePause(const PagePause &) = delete;
    PagePause &operator=(const PagePause &) = delete;
};
