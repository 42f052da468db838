// How long the program takes to start, to its first frame, against a bare Qt
// Widgets window. Each start is a process of its own (this program again, told by
// HURMILA_START_CHILD what to start), so nothing Qt sets up once per process is
// shared between starts; the time is from the spawn until that process has painted
// its first frame (it ends right after, without tearing down). Measured:
//   BareStart     a QApplication and a plain QWidget, shown;
//   TextStart     the same widget with a label in each of the five faces the main
//                 window draws its texts in: what text alone adds (the font database,
//                 the faces, their glyphs), which a plain widget never pays;
//   ProgramStart  the program's own start: MakeApplication, the main window built,
//                 its load (the settings, with the greeting off, and the centring)
//                 and its first show;
//   LargeStart    the same with a 5 MB hurmila.ini, an archive of 137 063 couples
//                 (CouplesArchive in finnishnames.h);
//   SmallClose,   the program's end after such a start, with the small and the
//   LargeClose    5 MB hurmila.ini: from the window's close (the unload, which saves
//                 the settings) until the process has ended, its teardown included.
//                 Their time is that alone (manual time); neither the start nor the
//                 moment the window is left open before the close is in it;
//   LargeCloseNew the same after a run that found one new couple (a run of one pair
//                 scoring 99, its couple in the window's journal as a run keeps it):
//                 the close merges it into the 5 MB file and replaces the file.
// Each reports, as counters, the milliseconds of its parts inside the process:
// app_ms the application object and its set-up, window_ms building the window,
// load_ms the load, frame_ms from the show to the first frame painted. After the runs
// the program's start is compared with the bare one and with the text one (target at
// most 1.2); the large start with the small
// one (target at most 1.1); the large closes are printed in milliseconds (target at
// most 30) beside the small one.
//
// The starts run on the platform Qt picks, X11 or Wayland where a display is set
// (xvfb-run gives one), otherwise on the offscreen platform; QT_QPA_PLATFORM chooses.
// On a shared machine give --benchmark_repetitions=5.

#include "finnishnames.h"
#include "ratioreporter.h"

#include "storage/settings.h"
#include "ui/application/application.h"
#include "ui/design/fonts.h"
#include "ui/mainwindow/mainwindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr const char *ChildVariable = "HURMILA_START_CHILD";

// The folders the starts work in: one with a small hurmila.ini, one with a 5 MB one.
constexpr const char *SmallFolder = "small";
constexpr const char *LargeFolder = "large";

// The monotonic clock, which is the same in every process, in nanoseconds.
long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// The parts of one start, in milliseconds.
struct Parts
{
    double app = 0;
    double window = 0;
    double load = 0;
    double frame = 0;
    long long closeStartNs = 0; // when a start that closes began its close; 0: none
};

// Tells when a window has painted for the first time: the paint of the top-level
// window comes first in its backing store's update, and the event loop pass that
// dispatched it returns once the whole update, its children's paints included, is
// done and flushed.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget &window) { window.installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

void ShowAndWaitForFirstFrame(QWidget &window)
{
    FirstPaint paint(window);
    window.show();
    while (!paint.seen)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double Milliseconds(QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// A start in this process: prints its parts on the standard output and ends.
[[noreturn]] void StartAsChild(const std::string &what, int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    Parts parts;
    if (what == "bare" || what == "text") {
        QApplication app(argc, argv);
        parts.app = Milliseconds(clock);
        clock.restart();
        QWidget window;
        if (what == "text") {
            using namespace Qt::StringLiterals;
            RegisterFontSubstitutes();
            const QFont faces[] = {
                DesignFont(u"MS Sans Serif"_s, 8.25, FontStyle::Bold),
                DesignFont(u"MS Sans Serif"_s, 8.25, FontStyle::Regular),
                DesignFont(u"Arial"_s, 13.5, FontStyle::BoldItalic),
                DesignFont(u"Arial"_s, 9.75, FontStyle::BoldItalic),
                DesignFont(u"Courier New"_s, 9.75, FontStyle::Regular),
            };
            int top = 0;
            for (const QFont &face : faces) {
                auto *label = new QLabel(u"Syötä nimet, TOP-10, Avainsana:"_s, &window);
                label->setFont(face);
                label->move(0, top);
                top += 30;
            }
        }
        parts.window = Milliseconds(clock);
        clock.restart();
        ShowAndWaitForFirstFrame(window);
        parts.frame = Milliseconds(clock);
    } else {
        const bool closes = what == "close" || what == "closenew";
        {
            const auto app = MakeApplication(argc, argv);
            parts.app = Milliseconds(clock);
            clock.restart();
            MainWindow window;
            parts.window = Milliseconds(clock);
            clock.restart();
            window.Load();
            parts.load = Milliseconds(clock);
            clock.restart();
            ShowAndWaitForFirstFrame(window);
            parts.frame = Milliseconds(clock);
            if (closes) {
                // A moment after the window appeared, as a user could close it: what
                // it does after its first frame (its message box made ready, a large
                // archive read) done.
                QTimer idle;
                idle.setSingleShot(true);
                idle.start(50);
                while (idle.isActive())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            if (what == "closenew") {
                // A run of one pair that scores 99 with the keyword "AB" (nine of
                // each letter), the couple made new by the process's number.
                using namespace Qt::StringLiterals;
                const Form1Controls &c = window.controls();
                c.laatikko1->setPlainText(u"Aaaaaaaaa "_s + QString::number(getpid()));
                c.laatikko2->setPlainText(u"Bbbbbbbbb"_s);
                c.txtavain->setText(u"AB"_s);
                c.Command1->click();
                if (window.state().count99 != 1)
                    std::_Exit(3);
            }
            if (closes) {
                // The end as the program's: the window closed (its unload saves the
                // settings), the window and the application torn down, the process
                // ended; the parent takes the time when it has ended.
                parts.closeStartNs = MonotonicNs();
                std::printf("%f %f %f %f %lld\n", parts.app, parts.window, parts.load, parts.frame, parts.closeStartNs);
                std::fflush(stdout);
                window.close();
            }
        }
        if (closes)
            std::exit(0);
    }
    std::printf("%f %f %f %f 0\n", parts.app, parts.window, parts.load, parts.frame);
    std::fflush(stdout);
    // No teardown: the start ends with its first frame.
    std::_Exit(0);
}

// What a start wrote on its standard error (Qt's warnings), kept for when it fails.
constexpr const char *ChildErrors = "start-errors.txt";

// Starts this program again as the child HURMILA_START_CHILD names; its parts, or
// nothing when it failed. The time a closing start took to end is the time from its
// close until waitpid has seen it end.
std::optional<Parts> SpawnStart(double *closeMs = nullptr)
{
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ChildErrors, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::array<char *, 2> args{const_cast<char *>(self.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[256];
        ssize_t n = 0;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, std::size_t(n));
    }
    close(out[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const long long endedNs = MonotonicNs();
    Parts parts;
    std::istringstream line(text);
    if (!(line >> parts.app >> parts.window >> parts.load >> parts.frame >> parts.closeStartNs))
        return std::nullopt;
    if (closeMs)
        *closeMs = parts.closeStartNs > 0 ? double(endedNs - parts.closeStartNs) / 1e6 : 0.0;
    return parts;
}

// The benchmark's name, as the summary knows it.
std::string BenchmarkName(const std::string &what, const char *folder)
{
    const bool large = std::string(folder) == LargeFolder;
    if (what == "bare")
        return "BareStart";
    if (what == "text")
        return "TextStart";
    if (what == "program")
        return large ? "LargeStart" : "ProgramStart";
    if (what == "closenew")
        return "LargeCloseNew";
    return large ? "LargeClose" : "SmallClose";
}

// Runs the starts in `folder` (SmallFolder, LargeFolder); a start that closes
// reports its close alone as the iteration's time.
void Start(benchmark::State &bench, const std::string &what, const char *folder)
{
    if (chdir(folder) != 0) {
        FailBenchmark(bench, BenchmarkName(what, folder), "no start folder");
        for (auto _ : bench)
            bench.SetIterationTime(0);
        return;
    }
    setenv(ChildVariable, what.c_str(), 1);
    Parts sum;
    bool failed = false;
    for (auto _ : bench) {
        // After a failure the iterations run out without starting anything: a
        // benchmark may not end its loop early.
        if (failed) {
            bench.SetIterationTime(0);
            continue;
        }
        double closeMs = 0;
        const std::optional<Parts> parts = SpawnStart(&closeMs);
        if (!parts) {
            std::cerr << std::ifstream(ChildErrors).rdbuf();
            FailBenchmark(bench, BenchmarkName(what, folder), "the start failed");
            failed = true;
            bench.SetIterationTime(0);
            continue;
        }
        bench.SetIterationTime(what == "close" || what == "closenew" ? closeMs / 1e3 : 0);
        sum.app += parts->app;
        sum.window += parts->window;
        sum.load += parts->load;
        sum.frame += parts->frame;
    }
    unsetenv(ChildVariable);
    if (chdir("..") != 0)
        FailBenchmark(bench, BenchmarkName(what, folder), "the start folder's parent is gone");
    using benchmark::Counter;
    bench.counters["app_ms"] = Counter(sum.app, Counter::kAvgIterations);
    bench.counters["window_ms"] = Counter(sum.window, Counter::kAvgIterations);
    bench.counters["load_ms"] = Counter(sum.load, Counter::kAvgIterations);
    bench.counters["frame_ms"] = Counter(sum.frame, Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(Start, BareStart, std::string("bare"), SmallFolder)
    ->Name("BareStart")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, TextStart, std::string("text"), SmallFolder)
    ->Name("TextStart")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, ProgramStart, std::string("program"), SmallFolder)
    ->Name("ProgramStart")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, LargeStart, std::string("program"), LargeFolder)
    ->Name("LargeStart")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, SmallClose, std::string("close"), SmallFolder)
    ->Name("SmallClose")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, LargeClose, std::string("close"), LargeFolder)
    ->Name("LargeClose")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, LargeCloseNew, std::string("closenew"), LargeFolder)
    ->Name("LargeCloseNew")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The 5 MB settings: the greeting off and CouplesArchive's couples.
QByteArray LargeSettings()
{
    return FormatSettingsBytes({0, CouplesArchive(5'000'000)});
}

} // namespace

int main(int argc, char **argv)
{
    if (const char *what = std::getenv(ChildVariable))
        StartAsChild(what, argc, argv);

    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The starts work in a folder of their own, whose settings turn the greeting off
    // (the greeting would wait for a name).
    std::string folder = (std::filesystem::temp_directory_path() / "hurmila-bench-start-XXXXXX").string();
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) {
        std::cerr << "no temporary working directory\n";
        return 1;
    }
    const std::filesystem::path small = std::filesystem::path(folder) / SmallFolder;
    const std::filesystem::path large = std::filesystem::path(folder) / LargeFolder;
    std::filesystem::create_directory(small);
    std::filesystem::create_directory(large);
    std::ofstream(small / "hurmila.ini", std::ios::binary) << "0,\"\"\r\n";
    {
        const QByteArray bytes = LargeSettings();
        std::ofstream(large / "hurmila.ini", std::ios::binary).write(bytes.constData(), bytes.size());
    }

    // Colours only on a terminal, so that a log file stays plain.
    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::cout << "\n";
    // Against the bare window without a target: text alone costs a window more than
    // a fifth (text window / bare window), which no program that draws text avoids.
    PrintRatio(reporter, "program start / bare window", "ProgramStart", "BareStart");
    PrintRatio(reporter, "program start / text window", "ProgramStart", "TextStart", "<= 1.2",
               [](double r) { return r <= 1.2; });
    PrintRatio(reporter, "text window / bare window", "TextStart", "BareStart");
    PrintRatio(reporter, "5 MB start / small start", "LargeStart", "ProgramStart", "<= 1.1",
               [](double r) { return r <= 1.1; });
    PrintMilliseconds(reporter, "small close, ms", "SmallClose");
    PrintMilliseconds(reporter, "5 MB close, ms", "LargeClose", "<= 30", [](double ms) { return ms <= 30.0; });
    PrintMilliseconds(reporter, "5 MB close, one new couple, ms", "LargeCloseNew", "<= 30",
                      [](double ms) { return ms <= 30.0; });
    std::filesystem::remove_all(folder);
    return ReportFailures();
}
