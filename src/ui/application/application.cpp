#include "ui/application/application.h"

#include "ui/design/fonts.h"
#include "ui/platform/qttranslation.h"
#include "ui/widgets/accessibility.h"

#include <QStyleFactory>

using namespace Qt::StringLiterals;

std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv)
{
    // A pair run lets the window's events run before every pair, tens of thousands of
    // times in a second. Qt's own Unix event dispatcher does that in 13 to 28 % less
    // time than the GLib one (the event pumps of bench/bench_run.cpp), and nothing in
    // this program needs GLib's loop. The choice is read when the application is made
    // and dropped right after, so that programs started from here (the text editor)
    // are not affected.
    const bool userChoice = qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (!userChoice)
        qputenv("QT_NO_GLIB", "1");
    auto app = std::make_unique<QApplication>(argc, argv);
    if (!userChoice)
        qunsetenv("QT_NO_GLIB");

    // The window is laid out to the pixel; one style keeps it the same on every desktop.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QGuiApplication::setDesktopFileName(u"hurmila"_s);
    // The windows' icon (UseHurmilaIcon) comes once the main window has appeared.
    RegisterFontSubstitutes();
    InstallQtTranslation();
    InstallAccessibleInterfaces();
    return app;
}
