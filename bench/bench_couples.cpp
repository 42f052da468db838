// How long the 99% window takes to open with a long archive, on the offscreen
// platform: from OpenCouplesWindow (the archive split into its couples, the window
// built, centred and shown) until its first frame has been painted, for archives of
// 1 000 and 3 000 000 couples ("Pari N + Puoliso N", about 70 MB of text for the
// long one). The window draws only the couples in view, so the long archive costs its
// split and little else; the target is at most a second for three million, printed
// after the runs (OpenThreeMillion).

#include "ratioreporter.h"

#include "ui/application/application.h"
#include "ui/couples/coupleswindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iomanip>
#include <iostream>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString Archive(int couples)
{
    QString text;
    text.reserve(qsizetype(couples) * 36);
    for (int i = 1; i <= couples; ++i)
        text += u"Pari "_s + QString::number(i) + u" + Puoliso "_s + QString::number(i) + u"\r\n"_s;
    return text;
}

// Ends the wait once the window's frame has been painted.
class FirstPaint : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void OpenWindow(benchmark::State &state)
{
    const QString archive = Archive(int(state.range(0)));
    for (auto _ : state) {
        FirstPaint paint;
        QElapsedTimer timer;
        timer.start();
        CouplesWindow *window = OpenCouplesWindow(archive);
        window->installEventFilter(&paint);
        while (!paint.painted)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        window->removeEventFilter(&paint);
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

BENCHMARK(OpenWindow)->Name("OpenThousand")->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenWindow)->Name("OpenThreeMillion")->Arg(3000000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const auto app = MakeApplication(argc, argv);

    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto found = reporter.seconds.find("OpenThreeMillion");
    if (found != reporter.seconds.end()) {
        std::cout << "\nthree million couples: " << std::fixed << std::setprecision(0) << found->second * 1000
                  << " ms, target at most 1000: " << (found->second <= 1.0 ? "met" : "NOT MET") << "\n";
    }
    return 0;
}
