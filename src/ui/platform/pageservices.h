#pragma once

#include <QString>

#include <functional>

class QGuiApplication;
class SettingsStore;
struct CalcState;

// What the windows ask of a web page (the WebAssembly build), on every platform. On
// the desktop each does nothing (pageservices_desktop.cpp); the page's versions are
// the page's own code, in ui/web/.

// Sets the page up around the program, before its first window: the page's own
// screen until that window is up and after the last has closed, the windows followed
// (their titles, the activation given back), text input from on-screen keyboards,
// the accessibility mirror, the windows kept on the page's screen.
void StartPageServices(QGuiApplication &app);

// True while the program waits for the browser (LetPageRun, a save): a handler that
// runs meanwhile may not wait for it once more. Never on the desktop.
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
// once more, and a run's end saves anyway. Returns false when a save failed. On the
// desktop, which saves when the window closes, it does nothing.
bool KeepSettingsOnPage(CalcState &state, SettingsStore &settings,
                        const std::function<void(const QString &)> &showMessage);

// Offers a file of the working folder to the user as a download of the same name,
// its bytes unchanged. False when it cannot be read (and always on the desktop).
bool OfferDownload(const QString &fileName);
