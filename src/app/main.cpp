#include "ui/fonts.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The window is laid out to the pixel; one style keeps it the same on every desktop.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QGuiApplication::setDesktopFileName(u"hurmila"_s);
    QApplication::setWindowIcon(QIcon(u":/hurmila/hurmila.xpm"_s));
    RegisterFontSubstitutes();

    // The window lives until the event loop ends: a 99%-couples window still open
    // after it has closed keeps the program running.
    MainWindow window;
    window.load(); // settings, centring and the greeting, before the window appears
    window.show();
    return app.exec();
}
