#pragma once

#include "ui/platform/eventloop.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class SettingsStore;
struct CalcState;

// Where the program on a web page (the WebAssembly build) differs from the desktop
// program, beside eventloop.h: built for the page only.

// True while the program waits for the browser (LetPageRun, a save): a handler that
// runs meanwhile may not wait for it once more.
bool PageIsPaused();

// Keeps the settings on the page, which has no close to save them at: when the
// greeting switch or the archive differ from the page's hurmila.ini (or the browser
// could not store it last time), they are saved at once. The stored files are read
// into the page's folder, the record merged with them and written as on the desktop
// (the window's SettingsStore), and the program's files stored in the browser again in one
// transaction, which stores nothing when another tab stored hurmila.ini meanwhile:
// the save then goes round again. The state then holds the merged archive as loaded,
// so that the next save adds only what follows it. Failures (the save's own, or
// the browser's storage failing) go to showMessage as the save reports them.
// Called while the page is paused (from a handler that runs during a run's pause or
// another save), it only notes that it was asked: the save that is waiting goes round
// once more, and a run's end saves anyway. Returns false when a save failed.
bool KeepSettingsOnPage(CalcState &state, SettingsStore &settings,
                        const std::function<void(const QString &)> &showMessage);

// Offers a file of the working folder to the user as a download of the same name,
// its bytes unchanged. False when it cannot be read.
bool OfferDownload(const QString &fileName);

// Follows the program's windows from now on: tells the page of each window shown
// (its title), and when one closes, gives the activation back to the window that had
// it before. A page does not, so keys would go nowhere.
void WatchWindowsOnPage();
// Tells the page that the program's last window has closed: the program has ended.
void TellPageClosed();
