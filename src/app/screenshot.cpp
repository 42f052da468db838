// Renders the main window as it is first shown into a PNG file, without a display:
// run it on the offscreen platform (scripts/screenshot.sh does).
#include "ui/fonts.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QPixmap>
#include <QStyleFactory>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    RegisterFontSubstitutes();

    const QStringList args = QApplication::arguments();
    const QString output = args.size() > 1 ? args.at(1) : u"hurmila.png"_s;

    MainWindow window;
    window.show();
    QApplication::processEvents();

    QTextStream err(stderr);
    if (!window.grab().save(output, "PNG")) {
        err << "Cannot write " << output << Qt::endl;
        return 1;
    }
    err << "Wrote " << output << " (" << window.width() << " x " << window.height() << " pixels)" << Qt::endl;
    return 0;
}
