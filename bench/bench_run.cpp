// Speed of a whole run through the real main window: 181 × 181 Finnish names in
// pairing mode B, 32 761 pairs, on the offscreen platform. Measured:
//   BareCalculation   ComputeLovePercentage for every pair text (keyword "LOVES",
//                     pass limit 100), the pair texts formed beforehand;
//   RunWithoutWindow  the same run through PairRun with a surface that does nothing,
//                     so what the logic costs on its own (the results file included);
//   EventPumps        32 761 passes of the event loop with the window shown and idle,
//                     the least the window adds;
//   FullRun           a click on Command1 until the run's click handler returns: the
//                     window's events let run before every pair, the ranking, the
//                     output phase with the list of over 64 000 characters written to
//                     tulokset.txt in a temporary working directory (the message box
//                     and the desktop's editor replaced by no-ops).
// After the runs the ratio full run / bare calculation is printed with its target
// (at most 10), with the other two for comparison. The time per pair of the full run
// bounds how long a click on "&Keskeytä" waits: the run takes it at the next pair's
// events.

#include "finnishnames.h"
#include "ratioreporter.h"

#include "core/calcstate.h"
#include "core/calculator.h"
#include "run/pairrun.h"
#include "run/runsurface.h"
#include "ui/application.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList &Names()
{
    static const QStringList names = FinnishNames();
    return names;
}

const QStringList &PairTexts()
{
    static const QStringList texts = [] {
        QStringList t;
        for (const QString &a : Names()) {
            for (const QString &b : Names())
                t << a + b;
        }
        return t;
    }();
    return texts;
}

// Takes the file the run hands to the desktop, and does nothing with it.
class NoEditor : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { opened = url; }

public:
    QUrl opened;
};

// What the full run needs: a working directory of its own, the stand-in editor, and
// the main window, shown, with both name boxes filled and pairing mode B chosen.
struct Bench
{
    QTemporaryDir dir;
    NoEditor editor;
    std::unique_ptr<MainWindow> window;
};

Bench *TheBench = nullptr;

void BareCalculation(benchmark::State &bench)
{
    const QStringList &pairTexts = PairTexts();
    CalcState state;
    PrepareKeyword(state, u"LOVES");
    for (auto _ : bench) {
        for (const QString &pairText : pairTexts) {
            auto value = ComputeLovePercentage(state, pairText, RunPassLimit);
            benchmark::DoNotOptimize(value);
        }
    }
    bench.SetItemsProcessed(bench.iterations() * pairTexts.size());
}

void FullRun(benchmark::State &bench)
{
    MainWindow &window = *TheBench->window;
    const Form1Controls &c = window.controls();
    for (auto _ : bench)
        c.Command1->click();

    const qsizetype pairs = qsizetype(Names().size()) * Names().size();
    const QFileInfo results(TheBench->dir.filePath(u"tulokset.txt"_s));
    if (window.state().pairCount != pairs || window.state().allResultsText.size() <= 64000
        || !c.txttulokset->toPlainText().isEmpty() || !results.exists()
        || QFileInfo(TheBench->editor.opened.toLocalFile()).canonicalFilePath() != results.canonicalFilePath()) {
        bench.SkipWithError("the run did not rank every pair into tulokset.txt");
        return;
    }
    bench.SetItemsProcessed(bench.iterations() * pairs);
}

// The same run with the window left out: a surface that holds the name boxes and
// takes every other write without doing anything. What the full run costs beyond
// this is the window's.
class NoWindow : public RunSurface
{
public:
    QString caption = u"&Laske!"_s;
    QString names;

    QString runButtonCaption() const override { return caption; }
    void setRunButtonCaption(const QString &text) override { caption = text; }
    void setStatusText(const QString &) override {}
    QString keywordText() const override { return u"LOVES"_s; }
    void setKeywordText(const QString &) override {}
    QString groupAText() const override { return names; }
    QString groupBText() const override { return names; }
    bool pairsWithinGroupA() const override { return false; }
    bool selfPairsTicked() const override { return false; }
    void setUncomputableText(const QString &) override {}
    void setAllResultsText(const QString &) override {}
    void setTopTenText(const QString &) override {}
    void setBottomTenText(const QString &) override {}
    void setProgressBarWidth(double) override {}
    void setProgressCaption(const QString &) override {}
    void setCountersLine(const QString &) override {}
    void letEventsRun() override {}
    void message(const QString &) override {}
    bool openInEditor(const QString &) override { return true; }
};

void RunWithoutWindow(benchmark::State &bench)
{
    auto state = std::make_unique<CalcState>();
    NoWindow surface;
    surface.names = Names().join(u"\r\n"_s);
    PairRun run(*state, surface);
    for (auto _ : bench)
        run.click();
    bench.SetItemsProcessed(bench.iterations() * state->pairCount);
}

// The window's share that no run can avoid: one pass of the event loop per pair, with
// the window shown and nothing to do.
void EventPumps(benchmark::State &bench)
{
    const qsizetype pairs = PairTexts().size();
    for (auto _ : bench) {
        for (qsizetype i = 0; i < pairs; ++i)
            QCoreApplication::processEvents();
    }
    bench.SetItemsProcessed(bench.iterations() * pairs);
}

BENCHMARK(BareCalculation)->Name("BareCalculation")->Unit(benchmark::kMillisecond);
BENCHMARK(RunWithoutWindow)->Name("RunWithoutWindow")->Unit(benchmark::kMillisecond);
BENCHMARK(EventPumps)->Name("EventPumps")->Unit(benchmark::kMillisecond);
BENCHMARK(FullRun)->Name("FullRun")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // As the program sets itself up.
    const auto app = MakeApplication(argc, argv);

    Bench bench;
    TheBench = &bench;
    if (!bench.dir.isValid() || !QDir::setCurrent(bench.dir.path())) {
        std::cerr << "no temporary working directory\n";
        return 1;
    }
    QDesktopServices::setUrlHandler(u"file"_s, &bench.editor, "open");
    SetMessageBoxHook([](const QString &, QWidget *) {});

    bench.window = std::make_unique<MainWindow>();
    const Form1Controls &c = bench.window->controls();
    c.Option2->click();
    c.laatikko1->setPlainText(Names().join(u'\n'));
    c.laatikko2->setPlainText(Names().join(u'\n'));
    bench.window->show();
    QApplication::processEvents();
    PairTexts(); // built before the first measurement

    // Colours only on a terminal, so that a log file stays plain.
    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::cout << "\n";
    PrintRatio(reporter, "full run / bare calculation", "FullRun", "BareCalculation", "<= 10",
               [](double r) { return r <= 10.0; });
    PrintRatio(reporter, "run without window / bare", "RunWithoutWindow", "BareCalculation");
    PrintRatio(reporter, "event pumps alone / bare", "EventPumps", "BareCalculation");
    if (const auto full = reporter.seconds.find("FullRun"); full != reporter.seconds.end()) {
        // A click on "&Keskeytä" is taken at the next pair's events: at most one pair away.
        std::cout << "full run per pair (click answered within) " << std::fixed << std::setprecision(2)
                  << full->second / double(PairTexts().size()) * 1e6 << " us\n";
    }

    SetMessageBoxHook(nullptr);
    QDesktopServices::unsetUrlHandler(u"file"_s);
    bench.window.reset();
    return 0;
}

#include "bench_run.moc"
