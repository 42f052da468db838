#include "ui/application.h"
#include "ui/mainwindow.h"
#include "ui/webpage.h"

int main(int argc, char *argv[])
{
    const auto app = MakeApplication(argc, argv);

    // The window lives until the event loop ends: a 99%-couples window still open
    // after it has closed keeps the program running.
#ifdef Q_OS_WASM
    // The page shows its own screen until the first window is up, and another once
    // the last one has closed; in between it is told of each window.
    WatchWindowsOnPage();
    QObject::connect(app.get(), &QGuiApplication::lastWindowClosed, &TellPageClosed);
#endif
    MainWindow window;
    window.load(); // settings, centring and the greeting, before the window appears
    ShowTopLevel(&window);
    PrepareEventLoop();
    return QApplication::exec();
}
