#include "startoptions.h"
#include "ui/application/application.h"
#include "ui/application/sessionend.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/platform/webpage.h"
#ifdef Q_OS_WASM
#include "ui/platform/webaccessibility.h"
#include "ui/platform/webinput.h"
#include "ui/platform/webviewport.h"
#endif

int main(int argc, char *argv[])
{
    if (const auto status = AnswerInformationRequests(argc, argv))
        return *status;
    const auto app = MakeApplication(argc, argv);
    if (const auto status = ApplyCommandLine())
        return *status;

#ifdef Q_OS_WASM
    // The page shows its own screen until the first window is up, and another once
    // the last one has closed; in between it is told of each window.
    WatchWindowsOnPage();
    QObject::connect(app.get(), &QGuiApplication::lastWindowClosed, &TellPageClosed);
    // Phones, screen readers and small or zoomed browser windows.
    FollowTextInputOnPage();
    MirrorAccessibilityOnPage();
    KeepWindowsOnPageScreen();
#endif
    // The window lives until the event loop ends: a 99%-couples window still open
    // after it has closed keeps the program running.
    MainWindow window;
    const SessionEnd sessionEnd(window); // a logout, a shutdown or a signal closes it as "&Pois" does
    window.load(); // settings, centring and the greeting, before the window appears
    ShowTopLevel(&window);
    PrepareEventLoop();
    return QApplication::exec();
}
