// Speed of a whole run through the real main window: 181 × 181 Finnish names in
// pairing mode B, 32 761 pairs, on the offscreen platform. Measured:
//   BareCalculation   ComputeLovePercentage for every pair text (keyword "LOVES",
//                     pass limit 100), the pair texts formed beforehand; the run
//                     itself counts each name's letters once and computes its pairs
//                     from the counts, which costs less than this;
//   RunWithoutWindow  the same run through PairRun with a surface that does nothing,
//                     so what the logic costs on its own (the results file included);
//   ResultsFileWrite  tulokset.txt as that run writes it, its bytes alone through the
//                     checked writer and its sync: the part of the run the disk decides;
//   EventPumps        32 761 passes of the event loop with the window shown and idle,
//                     what events before every pair would cost;
//   FullRun           a click on Command1 until the run's click handler returns: the
//                     window's events let run every few milliseconds, the ranking, the
//                     output phase with the list of over 64 000 characters written to
//                     tulokset.txt in a temporary working directory (the message box
//                     and the editor's start replaced by hooks that do nothing);
//   EventLateness     the full run's click with a timer due every 3 ms: how late it
//                     runs at worst while the pairs are computed, so how long a click
//                     on "&Keskeytä" may wait (the output phase lets no events run);
//   ArchiveRun/N      the same click in a window that loaded a hurmila.ini whose archive
//                     holds N million characters of couples (0: a hundred lines); the
//                     first click, which indexes the archive, is timed apart and
//                     printed after the runs, with the memory the clicks added;
//   MessageBox        the real message box the run shows at its end, from the call
//                     until it has been drawn (it is then closed by its OK button);
//   RunToMessageBox   the full run's click until the run's real message box has been
//                     drawn: the window run as the user waits for it (a box costs
//                     little on the offscreen platform; under xvfb-run with
//                     QT_QPA_PLATFORM=xcb it costs what it does on a desktop);
//   PastedBoxes       a long text pasted by mistake into both name boxes, 999 lines of
//                     10 000 characters each, in pairing mode B: a click on Command1
//                     runs 32 767 pairs of 20 003-character pair texts until the
//                     32 768th has no place and the run ends with "Virhe
//                     laskutoimituksessa: 9". Besides its time it reports the memory
//                     the click added at its peak (the resident high-water mark,
//                     reset just before the click, less the resident size then);
//   LongNames         181 names of 10 000 characters in each name box (each Finnish
//                     name written again and again), mode B: most pairs cannot be
//                     computed, so "Ei voi laskea" gets 434 million characters and
//                     tulokset.txt 656 MB. It runs in a process of its own (this
//                     program again, told by HURMILA_BENCH_LONG_NAMES), so that its
//                     memory is the click's and the window's alone: a click on Command1
//                     until its run has ended, with the memory the click added at its
//                     peak and the process's peak.
// After the runs every figure is printed with its target. A benchmark whose run did
// not do what it measures says FAILED in its row and in the figures that need it, and
// the program ends with status 1.

#include "finnishnames.h"
#include "ratioreporter.h"

#include "core/calcstate.h"
#include "core/calculator.h"
#include "run/pairrun.h"
#include "run/runsurface.h"
#include "storage/fileio.h"
#include "storage/settings.h"
#include "storage/settingsstore.h"
#include "ui/application/application.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/texteditor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdio>
#include <functional>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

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

// What the full run needs: a working directory of its own, the file the editor's
// start was handed last (its start is a hook that starts nothing), and the main
// window, shown, with both name boxes filled and pairing mode B chosen.
struct Bench
{
    QTemporaryDir dir;
    QString opened;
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

    const qsizetype pairs = Names().size() * Names().size();
    const QFileInfo results(TheBench->dir.filePath(u"tulokset.txt"_s));
    if (window.state().pairCount != pairs || results.size() <= 64000 || !c.txttulokset->toPlainText().isEmpty()
        || !results.exists() || QFileInfo(TheBench->opened).canonicalFilePath() != results.canonicalFilePath()) {
        FailBenchmark(bench, "FullRun", "the run did not rank every pair into tulokset.txt");
    }
    bench.SetItemsProcessed(bench.iterations() * pairs);
}

// How late the window's events come during a full run: a timer due every 3 ms,
// started again each time it runs, notes how long after its time it ran. The
// iteration's time is the latest of a run, which is how long a click on "&Keskeytä"
// may wait. A fixed number of runs: with times this short the library would ask for
// thousands.
void EventLateness(benchmark::State &bench)
{
    MainWindow &window = *TheBench->window;
    const Form1Controls &c = window.controls();
    constexpr int DueMs = 3;
    int timed = 0;
    for (auto _ : bench) {
        QElapsedTimer clock;
        qint64 dueNs = 0;
        qint64 latestNs = 0;
        bool running = true;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!running)
                return;
            latestNs = std::max(latestNs, clock.nsecsElapsed() - dueNs);
            ++timed;
            dueNs = clock.nsecsElapsed() + DueMs * 1'000'000;
            timer.start(DueMs);
        });
        clock.start();
        dueNs = DueMs * 1'000'000;
        timer.start(DueMs);
        c.Command1->click();
        running = false;
        bench.SetIterationTime(double(latestNs) / 1e9);
    }
    // A run shorter than the timer's interval lets none come due: only none at all is
    // a failure.
    if (timed == 0)
        FailBenchmark(bench, "EventLateness", "no event ran during the runs");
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
    void setUncomputableText(const UncomputableLines &) override {}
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

// A run that finds a couple at every other pair: 150 names "Eero <n>" in group A and
// 150 in group B, half "Sulo <n>" (99 with each Eero) and half "Lotta <n>" (98):
// 22 500 pairs, 11 250 couples archived. DenseRun keeps no journal; DenseRunJournal
// keeps each couple in the journal before the next pair, as the window does (the
// settings store's keepNewCouples at the run's events, synced every 100 ms), in a
// folder of its own; DenseFullRun is the same run through the real window, journal
// and all. The journal's cost is DenseRunJournal less DenseRun, against either run.
QString DenseBox(const QStringList &stems)
{
    QStringList names;
    for (int n = 0; n < 150; ++n)
        names << stems[n % stems.size()] + u' ' + QString::number(n);
    return names.join(u"\r\n"_s);
}

class DenseSurface : public NoWindow
{
public:
    QString groupB;
    std::function<void()> events;

    QString groupBText() const override { return groupB; }
    void letEventsRun() override
    {
        if (events)
            events();
    }
};

constexpr int DenseCouples = 150 * 75;

void DenseRun(benchmark::State &bench)
{
    const bool journal = bench.range(0) != 0;
    QTemporaryDir dir;
    qint64 archived = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        auto state = std::make_unique<CalcState>();
        DenseSurface surface;
        surface.names = DenseBox({u"Eero"_s});
        surface.groupB = DenseBox({u"Sulo"_s, u"Lotta"_s});
        auto store = std::make_unique<SettingsStore>(QDir(dir.path()), journal);
        store->loaded(*state);
        surface.events = [&] { store->keepNewCouples(*state); };
        PairRun run(*state, surface);
        bench.ResumeTiming();

        run.click();
        store->keepNewCouples(*state);

        bench.PauseTiming();
        archived = state->count99;
        store.reset();
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(QDir(dir.path()).filePath(name));
        bench.ResumeTiming();
    }
    if (archived != DenseCouples)
        FailBenchmark(bench, bench.range(0) != 0 ? "DenseRunJournal" : "DenseRun",
                      "the dense run did not find a couple at every other pair");
    bench.counters["couples"] = double(archived);
    bench.SetItemsProcessed(bench.iterations() * 150 * 150);
}

void DenseFullRun(benchmark::State &bench)
{
    MainWindow &window = *TheBench->window;
    const Form1Controls &c = window.controls();
    c.Option2->click();
    c.laatikko1->setPlainText(DenseBox({u"Eero"_s}));
    c.laatikko2->setPlainText(DenseBox({u"Sulo"_s, u"Lotta"_s}));
    QApplication::processEvents();
    qint64 archived = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        // Each run finds its couples anew: the archive as loaded, empty (the journal
        // goes on from the archive's end at the run's first events, before a pair).
        CalcState &state = window.state(); // the load finished first
        state.archive99Text = window.settings().loadedSettings().archive99Loaded;
        bench.ResumeTiming();
        c.Command1->click();
        archived = window.state().count99;
    }
    CalcState &state = window.state();
    state.archive99Text = window.settings().loadedSettings().archive99Loaded;
    if (archived != DenseCouples)
        FailBenchmark(bench, "DenseFullRun", "the dense run did not find a couple at every other pair");
    bench.SetItemsProcessed(bench.iterations() * 150 * 150);
}

// The results file of the run without window, its bytes written again as the run
// writes them: through the checked writer, which syncs the file before it takes the
// old one's place.
void ResultsFileWrite(benchmark::State &bench)
{
    const FileBytesRead file = ReadFileBytes(u"tulokset.txt"_s, std::numeric_limits<qint64>::max());
    bool written = file.status == FileBytesRead::Status::Read && file.bytes.size() > 64000;
    for (auto _ : bench)
        written = written && WriteFileBytes(u"tulokset.txt"_s, file.bytes);
    if (!written)
        FailBenchmark(bench, "ResultsFileWrite",
                      "no results file of the run without window, or it could not be written");
    bench.SetBytesProcessed(bench.iterations() * file.bytes.size());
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

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
std::optional<qint64> StatusKilobytes(QByteArrayView field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field) && line.size() > field.size() && line[field.size()] == ':') {
            bool ok = false;
            const qint64 kb = line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong(&ok);
            if (ok)
                return kb;
        }
    }
    return std::nullopt;
}

// What the pasted case measured, for the summary after the runs.
struct PastedFigures
{
    double addedMegabytes = -1;
};
PastedFigures ThePasted;

// 999 distinct lines of 10 000 characters: a Finnish text run on, each line starting
// at its own place in it.
QString PastedBox(int shift)
{
    const QString prose = u"Rakkaus on kärsivällinen, rakkaus on lempeä. Se ei etsi omaansa, "
                          "ei muistele kärsimäänsä pahaa. Öisin järven yllä väreilee valo. "_s;
    QString box;
    box.reserve(999 * 10'002);
    for (int line = 0; line < 999; ++line) {
        for (int c = 0; c < 10'000; ++c)
            box += prose[(line * 37 + shift + c) % prose.size()];
        if (line < 998)
            box += u'\n';
    }
    return box;
}

// Frees what the last click left behind and starts the high-water mark again from
// the resident size of now; returns that size, or nothing where it cannot be read.
std::optional<qint64> ResetPeak()
{
#ifdef __GLIBC__
    // Freed memory goes back to the system, so that what the click takes counts
    // also where it reuses memory an earlier benchmark freed.
    malloc_trim(0);
#endif
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        return std::nullopt;
    clearRefs.close();
    return StatusKilobytes("VmRSS");
}

// The most memory the clicks of a benchmark's iterations added at their peak, and the
// process's highest peak, in megabytes; negative where they could not be measured.
struct ClickMemory
{
    double addedMegabytes = -1;
    double peakMegabytes = -1;
};

// Clicks Command1 once an iteration, the message boxes noted in `messages`. With
// emptyResults, the result boxes of the last click are emptied first, outside the
// time, so that each click starts from the window as the user left it after typing
// the names.
ClickMemory TimedClicks(benchmark::State &bench, const Form1Controls &c, bool emptyResults, QStringList &messages)
{
    SetMessageBoxHook([&messages](const QString &text, QWidget *) { messages << text; });
    ClickMemory memory{0, 0};
    bool measured = true;
    for (auto _ : bench) {
        bench.PauseTiming();
        if (emptyResults) {
            for (QPlainTextEdit *box : {c.txttop10, c.txtbot10, c.txtpaattymattomat, c.txttulokset})
                box->setPlainText(QString());
            QApplication::processEvents();
        }
        // The high-water mark starts again from the resident size of now, so that
        // what the click adds at its peak is the difference.
        const std::optional<qint64> before = ResetPeak();
        bench.ResumeTiming();

        c.Command1->click();

        bench.PauseTiming();
        const std::optional<qint64> peak = StatusKilobytes("VmHWM");
        measured = measured && before && peak;
        if (measured) {
            memory.addedMegabytes = std::max(memory.addedMegabytes, double(*peak - *before) / 1024.0);
            memory.peakMegabytes = std::max(memory.peakMegabytes, double(*peak) / 1024.0);
        }
        bench.ResumeTiming();
    }
    SetMessageBoxHook([](const QString &, QWidget *) {});
    return measured ? memory : ClickMemory{};
}

void PastedBoxes(benchmark::State &bench)
{
    MainWindow &window = *TheBench->window;
    const Form1Controls &c = window.controls();
    c.Option2->click();
    c.laatikko1->setPlainText(PastedBox(0));
    c.laatikko2->setPlainText(PastedBox(11));
    QApplication::processEvents();

    QStringList messages;
    const ClickMemory memory = TimedClicks(bench, c, false, messages);

    if (window.state().pairCount != 32768 || messages.isEmpty() || messages.last() != u"Virhe laskutoimituksessa: 9"_s)
        FailBenchmark(bench, "PastedBoxes", "the pasted run did not end with failure 9 at the 32768th pair");
    bench.counters["added_MB"] = memory.addedMegabytes;
    ThePasted.addedMegabytes = std::max(ThePasted.addedMegabytes, memory.addedMegabytes);
    bench.SetItemsProcessed(bench.iterations() * 32767);
}

// Closes the real message box by its OK button once it has been drawn, and notes
// when that was: the queued close runs after the pass that drew the box.
class BoxCloser : public QObject
{
public:
    QElapsedTimer clock;
    double drawnSeconds = -1;
    int boxes = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (auto *box = qobject_cast<QMessageBox *>(watched); box && !m_closing.contains(box)) {
                m_closing << box;
                QMetaObject::invokeMethod(
                    this,
                    [this, box] {
                        drawnSeconds = double(clock.nsecsElapsed()) / 1e9;
                        ++boxes;
                        m_closing.removeAll(box);
                        box->button(QMessageBox::Ok)->click();
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QMessageBox *> m_closing;
};

void MessageBox(benchmark::State &bench)
{
    MainWindow &window = *TheBench->window;
    BoxCloser closer;
    qApp->installEventFilter(&closer);
    SetMessageBoxHook({});
    for (auto _ : bench) {
        closer.drawnSeconds = -1;
        closer.clock.start();
        ShowMessageBox(u"Tulosista tallennettu nimellä 'tulokset.txt'"_s, &window);
        bench.SetIterationTime(std::max(closer.drawnSeconds, 0.0));
    }
    SetMessageBoxHook([](const QString &, QWidget *) {});
    qApp->removeEventFilter(&closer);
    if (closer.boxes != bench.iterations())
        FailBenchmark(bench, "MessageBox", "a message box was not drawn");
}

void RunToMessageBox(benchmark::State &bench)
{
    MainWindow &window = *TheBench->window;
    const Form1Controls &c = window.controls();
    BoxCloser closer;
    qApp->installEventFilter(&closer);
    SetMessageBoxHook({});
    for (auto _ : bench) {
        closer.drawnSeconds = -1;
        closer.clock.start();
        c.Command1->click();
        bench.SetIterationTime(std::max(closer.drawnSeconds, 0.0));
    }
    SetMessageBoxHook([](const QString &, QWidget *) {});
    qApp->removeEventFilter(&closer);
    if (closer.boxes != bench.iterations() || window.state().pairCount != PairTexts().size())
        FailBenchmark(bench, "RunToMessageBox", "the run did not end with its message box");
}

// 181 names of 10 000 characters: each of the Finnish names followed by a space,
// written again and again.
QString LongNamesBox()
{
    QString box;
    for (int line = 0; line < 181; ++line) {
        const QString name = Names()[line] + u' ';
        for (int c = 0; c < 10'000; ++c)
            box += name[c % name.size()];
        if (line < 180)
            box += u'\n';
    }
    return box;
}

// The long names' run in this process, when it was started for it: the window with
// both boxes filled, a click, and the figures on the standard output ("ok", the
// click's milliseconds, the megabytes it added at its peak, the process's peak, the
// uncomputable pairs, the box's million characters and the file's megabytes), or
// "failed" and why.
[[noreturn]] void LongNamesAsChild(int argc, char **argv)
{
    const auto app = MakeApplication(argc, argv);
    QStringList messages;
    SetMessageBoxHook([&messages](const QString &text, QWidget *) { messages << text; });
    SetEditorStartHook([](const QString &, const QStringList &) { return true; });
    MainWindow window;
    const Form1Controls &c = window.controls();
    c.Option2->click();
    c.laatikko1->setPlainText(LongNamesBox());
    c.laatikko2->setPlainText(LongNamesBox());
    window.show();
    QApplication::processEvents();

    const std::optional<qint64> before = ResetPeak();
    QElapsedTimer clock;
    clock.start();
    c.Command1->click();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const std::optional<qint64> peak = StatusKilobytes("VmHWM");

    if (window.state().pairCount != 181 * 181 || messages.isEmpty()
        || messages.last() != u"Tulosista tallennettu nimellä 'tulokset.txt'"_s) {
        std::printf("failed the long names' run did not rank every pair into tulokset.txt\n");
    } else if (!before || !peak) {
        std::printf("failed no /proc/self/clear_refs to measure the memory by\n");
    } else {
        std::printf("ok %f %f %f %d %f %f\n", ms, double(*peak - *before) / 1024.0, double(*peak) / 1024.0,
                    int(window.state().uncomputableCount),
                    double(c.txtpaattymattomat->document()->characterCount() - 1) / 1e6,
                    double(QFileInfo(u"tulokset.txt"_s).size()) / 1e6);
    }
    std::fflush(stdout);
    std::_Exit(0);
}

constexpr const char *LongNamesVariable = "HURMILA_BENCH_LONG_NAMES";

// What the long-names case measured, for the summary after the runs.
struct LongFigures
{
    double addedMegabytes = -1;
    double peakMegabytes = -1;
};
LongFigures TheLong;

void LongNames(benchmark::State &bench)
{
    double added = 0, peak = 0, uncomputable = 0, boxCharacters = 0, fileMegabytes = 0;
    for (auto _ : bench) {
        QProcess child;
        child.setWorkingDirectory(TheBench->dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(LongNamesVariable), u"1"_s);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        child.waitForFinished(-1);
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitStatus() != QProcess::NormalExit || words.value(0) != "ok" || words.size() != 7) {
            const QByteArray why = words.value(0) == "failed" ? words.mid(1).join(' ') : "the run's process failed";
            FailBenchmark(bench, "LongNames", why.toStdString());
            bench.SetIterationTime(0);
            continue;
        }
        bench.SetIterationTime(words[1].toDouble() / 1e3);
        added = std::max(added, words[2].toDouble());
        peak = std::max(peak, words[3].toDouble());
        uncomputable = words[4].toDouble();
        boxCharacters = words[5].toDouble();
        fileMegabytes = words[6].toDouble();
    }
    bench.counters["uncomputable"] = uncomputable;
    bench.counters["box_Mchars"] = boxCharacters;
    bench.counters["file_MB"] = fileMegabytes;
    bench.counters["added_MB"] = added;
    bench.counters["peak_MB"] = peak;
    TheLong.addedMegabytes = std::max(TheLong.addedMegabytes, added);
    TheLong.peakMegabytes = std::max(TheLong.peakMegabytes, peak);
    bench.SetItemsProcessed(bench.iterations() * 181 * 181);
}

// The 181 × 181 run in a window whose hurmila.ini holds an archive of the given
// millions of characters, loaded as at start: one window a size, in a folder of its
// own. The first click indexes the archive and, adding the run's couples, copies the
// archive it shared with the one loaded; it is measured apart.
struct ArchiveFigures
{
    double firstMs = -1;
    double firstAddedMegabytes = -1;
    double addedMegabytes = -1;
    double indexMegabytes = -1;
    double archiveMegabytes = 0;
};
std::map<int, ArchiveFigures> TheArchiveRuns;

void ArchiveRun(benchmark::State &bench)
{
    const int millions = int(bench.range(0));
    const QString folder = TheBench->dir.filePath(u"archive-%1"_s.arg(millions));
    QDir().mkpath(folder);
    {
        const QString archive = millions == 0 ? CouplesArchive(4000) : CouplesArchive(qsizetype(millions) * 1'000'000);
        WriteFileBytes(QDir(folder).filePath(u"hurmila.ini"_s), FormatSettingsBytes({0, archive}));
    }
    const QString home = QDir::currentPath();
    QDir::setCurrent(folder);
    ArchiveFigures &figures = TheArchiveRuns[millions];
    {
        MainWindow window;
        window.Load();
        const Form1Controls &c = window.controls();
        c.Option2->click();
        c.laatikko1->setPlainText(Names().join(u'\n'));
        c.laatikko2->setPlainText(Names().join(u'\n'));
        window.show();
        QApplication::processEvents();
        window.state(); // the load finished first
        figures.archiveMegabytes = double(window.settings().loadedSettings().archive99Loaded.size()) / 1e6;

        const std::optional<qint64> beforeFirst = ResetPeak();
        QElapsedTimer clock;
        clock.start();
        c.Command1->click();
        if (figures.firstMs < 0)
            figures.firstMs = double(clock.nsecsElapsed()) / 1e6;
        const std::optional<qint64> peakFirst = StatusKilobytes("VmHWM");
        if (beforeFirst && peakFirst)
            figures.firstAddedMegabytes = double(*peakFirst - *beforeFirst) / 1024.0;
        const std::optional<qint64> before = ResetPeak();
        for (auto _ : bench)
            c.Command1->click();
        const std::optional<qint64> peak = StatusKilobytes("VmHWM");
        if (before && peak)
            figures.addedMegabytes = std::max(figures.addedMegabytes, double(*peak - *before) / 1024.0);
        figures.indexMegabytes = double(window.state().archiveSearch.indexBytes()) / 1e6;
        if (window.state().pairCount != Names().size() * Names().size() || window.state().count99 == 0)
            FailBenchmark(bench, "ArchiveRun/" + std::to_string(millions), "the run did not rank every pair");
        bench.counters["first_ms"] = figures.firstMs;
        bench.counters["first_MB"] = figures.firstAddedMegabytes;
        bench.counters["added_MB"] = figures.addedMegabytes;
        bench.counters["index_MB"] = figures.indexMegabytes;
        bench.SetItemsProcessed(bench.iterations() * Names().size() * Names().size());
    }
    QDir::setCurrent(home);
}

BENCHMARK(BareCalculation)->Name("BareCalculation")->Unit(benchmark::kMillisecond);
BENCHMARK(RunWithoutWindow)->Name("RunWithoutWindow")->Unit(benchmark::kMillisecond);
BENCHMARK(ResultsFileWrite)->Name("ResultsFileWrite")->Unit(benchmark::kMillisecond);
BENCHMARK(EventPumps)->Name("EventPumps")->Unit(benchmark::kMillisecond);
BENCHMARK(FullRun)->Name("FullRun")->Unit(benchmark::kMillisecond);
BENCHMARK(DenseRun)->Name("DenseRun")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(DenseRun)->Name("DenseRunJournal")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DenseFullRun)->Name("DenseFullRun")->Unit(benchmark::kMillisecond);
BENCHMARK(EventLateness)->Name("EventLateness")->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(MessageBox)->Name("MessageBox")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RunToMessageBox)->Name("RunToMessageBox")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PastedBoxes)->Name("PastedBoxes")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ArchiveRun)->Name("ArchiveRun")->Arg(0)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(LongNames)->Name("LongNames")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty(LongNamesVariable))
        LongNamesAsChild(argc, argv);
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
    SetEditorStartHook([&bench](const QString &, const QStringList &arguments) {
        bench.opened = arguments.value(arguments.size() - 1);
        return true;
    });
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
    PrintRatio(reporter, "full run / bare calculation", "FullRun", "BareCalculation", "<= 3",
               [](double r) { return r <= 3.0; });
    PrintRatio(reporter, "run without window / bare", "RunWithoutWindow", "BareCalculation", "<= 2.5",
               [](double r) { return r <= 2.5; });
    PrintMilliseconds(reporter, "results file write and sync, ms", "ResultsFileWrite");
    PrintMilliseconds(reporter, "events' lateness in a run, ms", "EventLateness", "<= 5",
                      [](double ms) { return ms <= 5.0; });
    PrintRatio(reporter, "event pumps alone / bare", "EventPumps", "BareCalculation");
    PrintRatio(reporter, "dense run, journal / none", "DenseRunJournal", "DenseRun", "<= 1.05",
               [](double r) { return r <= 1.05; });
    {
        const auto with = reporter.seconds.find("DenseRunJournal");
        const auto without = reporter.seconds.find("DenseRun");
        const auto full = reporter.seconds.find("DenseFullRun");
        if (with != reporter.seconds.end() && without != reporter.seconds.end() && full != reporter.seconds.end()
            && full->second > 0) {
            const double share = (with->second - without->second) / full->second * 100;
            PrintFigure("journal in the window's run, %", share, 2, "<= 5", share <= 5);
        }
    }

    for (const int millions : {1, 10, 100}) {
        const std::string name = "ArchiveRun/" + std::to_string(millions);
        const std::string what = std::to_string(millions) + " MB archive run / small";
        PrintRatio(reporter, what.c_str(), name, "ArchiveRun/0", "<= 2", [](double r) { return r <= 2.0; });
    }
    for (const auto &[millions, figures] : TheArchiveRuns) {
        const std::string size = std::to_string(millions) + " MB archive, ";
        PrintFigure((size + "first run ms").c_str(), figures.firstMs, 2);
        PrintFigure((size + "first run adds MB").c_str(), figures.firstAddedMegabytes, 1);
        if (millions == 0)
            continue;
        // The index, against the archive's own memory (two bytes a character), and
        // what the runs after the first add.
        PrintFigure((size + "index MB").c_str(), figures.indexMegabytes, 1, "<= half the archive's",
                    figures.indexMegabytes <= figures.archiveMegabytes);
        PrintFigure((size + "later runs add MB").c_str(), figures.addedMegabytes, 1, "<= 64",
                    figures.addedMegabytes <= 64);
    }
    PrintMilliseconds(reporter, "click to drawn box, ms", "RunToMessageBox");
    PrintRatio(reporter, "click to box / bare", "RunToMessageBox", "BareCalculation");
    PrintMilliseconds(reporter, "message box, ms", "MessageBox");
    PrintMilliseconds(reporter, "pasted boxes, ms", "PastedBoxes", "<= 350", [](double ms) { return ms <= 350.0; });
    if (reporter.seconds.count("PastedBoxes")) {
        if (ThePasted.addedMegabytes >= 0)
            PrintFigure("pasted boxes, MB added", ThePasted.addedMegabytes, 0, "<= 300",
                        ThePasted.addedMegabytes <= 300.0);
        else
            std::cout << "pasted boxes, MB added: not measured (no /proc/self/clear_refs)\n";
    }
    PrintMilliseconds(reporter, "long names, ms", "LongNames", "<= 2500", [](double ms) { return ms <= 2500.0; });
    if (reporter.seconds.count("LongNames")) {
        PrintFigure("long names, MB the click adds", TheLong.addedMegabytes, 0, "<= 1024",
                    TheLong.addedMegabytes <= 1024.0);
        PrintFigure("long names, its process's peak MB", TheLong.peakMegabytes, 0, "<= 1024",
                    TheLong.peakMegabytes <= 1024.0);
    }
    const int status = ReportFailures();

    SetMessageBoxHook(nullptr);
    SetEditorStartHook({});
    bench.window.reset();
    return status;
}
