#include "ui/application/application.h"

#include "ui/couples/couplesaccessibility.h"
#include "ui/design/fonts.h"
#include "ui/platform/qttranslation.h"
#include "ui/widgets/accessibility.h"

#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// While the application is made: the messages Qt writes are held, and a fatal one (no
// platform could start: no display, a display that does not answer) ends the program
// with a Finnish line and status 1 instead of Qt's abort and its advice to reinstall.
struct HeldMessage
{
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
std::vector<HeldMessage> g_held;
QtMessageHandler g_previousHandler = nullptr;

void HoldWhileStarting(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fputs("hurmila: Hurmila tarvitsee graafisen työpöydän, eikä näyttöön saatu yhteyttä. "
                   "Käynnistä se työpöydältä.\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    g_held.push_back({type, context.file, context.function, context.category, context.line, text});
}

} // namespace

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
    g_previousHandler = qInstallMessageHandler(HoldWhileStarting);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    for (const HeldMessage &held : std::exchange(g_held, {})) {
        const QMessageLogContext context(held.file.isNull() ? nullptr : held.file.constData(), held.line,
                                         held.function.isNull() ? nullptr : held.function.constData(),
                                         held.category.isNull() ? nullptr : held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    if (!userChoice)
        qunsetenv("QT_NO_GLIB");

    // The window is laid out to the pixel; one style keeps it the same on every desktop.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    QGuiApplication::setDesktopFileName(u"hurmila"_s);
    // The windows' icon (UseHurmilaIcon) comes once the main window has appeared.
    RegisterFontSubstitutes();
    InstallQtTranslation();
    InstallAccessibleInterfaces();
    InstallCouplesAccessibility();
    return app;
}
