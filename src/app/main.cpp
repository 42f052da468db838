#include "startoptions.h"
#include "ui/application/application.h"
#include "ui/application/sessionend.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/platform/eventloop.h"
#include "ui/platform/pageservices.h"

int main(int argc, char *argv[])
{
    if (const auto status = AnswerInformationRequests(argc, argv))
        return *status;
    const auto app = MakeApplication(argc, argv);
    if (const auto status = ApplyCommandLine())
        return *status;

    // On a web page: its screens, phones, screen readers, small or zoomed windows.
    StartPageServices(*app);
    // The window lives until the event loop ends: a 99%-couples window still open
    // after it has closed keeps the program running.
    MainWindow window;
    const SessionEnd sessionEnd(window); // a logout, a shutdown or a signal closes it as "&Pois" does
    window.Load();                       // settings, centring and the greeting, before the window appears
    ShowTopLevel(&window);
    PrepareEventLoop();
    return QApplication::exec();
}
