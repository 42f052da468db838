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

    MainWindow window;
    window.show();
    return app.exec();
}
