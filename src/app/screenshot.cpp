// Renders the main window as it is first shown into a PNG file, without a display:
// run it on the offscreen platform (scripts/screenshot.sh does).
//
//   hurmila_screenshot [--sample] [OUTPUT.png]
//
// --sample fills the window with a few names, results and a progress bar at 53 %,
// to show how texts and the status strip look.
#include "ui/application/application.h"
#include "ui/mainwindow/form1layout.h"
#include "ui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

void FillWithSample(MainWindow &window)
{
    const Form1Controls &c = window.controls();
    c.laatikko1->setPlainText(u"Matti Meikäläinen\nPekka Virtanen"_s);
    c.laatikko2->setPlainText(u"Maija Meikäläinen\nLiisa Järvinen"_s);
    c.txttop10->setPlainText(
        u"1. Matti Meikäläinen + Liisa Järvinen = 87\n2. Pekka Virtanen + Maija Meikäläinen = 64"_s);
    c.Label8->setText(u"Pareja: 4"_s);
    c.Label10->setText(u"53%"_s);
    c.Label7->setText(u"Odota hetki..."_s);
    window.setShape1Width(53);
}

} // namespace

int main(int argc, char *argv[])
{
    const auto app = MakeApplication(argc, argv);

    QStringList args = QApplication::arguments().mid(1);
    const bool sample = args.removeAll(u"--sample"_s) > 0;
    const QString output = args.isEmpty() ? u"hurmila.png"_s : args.first();

    MainWindow window;
    if (sample)
        FillWithSample(window);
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
