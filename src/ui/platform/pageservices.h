#pragma once

#include <QString>

class QGuiApplication;

// What the windows ask of a web page (the WebAssembly build), on every platform. On
// the desktop each does nothing (pageservices_desktop.cpp); the page's versions are
// the page's own code, in ui/web/.

// Sets the page up around the program, before its first window: the page's own
// screen until that window is up and after the last has closed, the windows followed
// (their titles, the activation given back), text input from on-screen keyboards,
// the accessibility mirror, the windows kept on the page's screen.
void StartPageServices(QGuiApplication &app);

// Offers a file of the working folder to the user as a download of the same name,
// its bytes unchanged. False when it cannot be read (and always on the desktop).
bool OfferDownload(const QString &fileName);
