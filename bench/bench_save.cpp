// What a close's save costs on a large archive, and what the backups of removals
// leave in the folder. The folder holds a hurmila.ini of about 112 MB (an archive of
// some 4.4 million couples); each iteration is one window's session: the load (not
// timed), a change, and the close's save (timed: the lock, the read, the merge, the
// backup when one is due, the write and its syncs). Measured:
//   AddingClose    a session that adds a couple;
//   RemovalClose   a session that removes one (its save keeps a backup), 20 of them
//                  one after another in one folder.
// RemovalClose reports, as counters, the folder's size after its sessions in MB (a
// file under two names counted once) and the backups left. After the runs the
// removal close is compared with the adding close (target at most 2).
//
// The folder is made under HURMILA_BENCH_FOLDER, or the system's temporary folder,
// and removed at the end. Put it on the disk to be measured, not on a RAM disk.

#include "ratioreporter.h"

#include "core/calcstate.h"
#include "storage/settings.h"
#include "storage/settingsstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ArchiveBytes = 112'000'000;
constexpr int RemovalSessions = 20;

QString BenchRoot()
{
    const QByteArray root = qgetenv("HURMILA_BENCH_FOLDER");
    return root.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(root);
}

// A folder holding a hurmila.ini of about ArchiveBytes, made once a benchmark.
struct Folder
{
    QTemporaryDir dir{BenchRoot() + u"/hurmila-bench-XXXXXX"_s};

    Folder()
    {
        QByteArray bytes("0,\"");
        bytes.reserve(ArchiveBytes + 64);
        for (qint64 n = 0; bytes.size() < ArchiveBytes; ++n)
            bytes += "Nimi" + QByteArray::number(n) + " + Toinen" + QByteArray::number(n * 7 % 100'003) + "\r\n";
        bytes += "\"\r\n";
        QFile file(dir.filePath(u"hurmila.ini"_s));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }

    QDir where() const { return QDir(dir.path()); }

    // The folder's size in bytes, each file counted once whatever its names.
    qint64 size() const
    {
        std::set<std::pair<dev_t, ino_t>> seen;
        qint64 total = 0;
        for (const QString &name : where().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            struct stat info;
            if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &info) == 0
                && seen.insert({info.st_dev, info.st_ino}).second)
                total += info.st_size;
        }
        return total;
    }
};

// One session: the load, `change` applied, the close's save timed.
template <typename Change>
void Session(benchmark::State &bench, const Folder &folder, Change change)
{
    CalcState state;
    SettingsStore store(folder.where(), false);
    store.load(state);
    change(state);
    QElapsedTimer clock;
    clock.start();
    const bool saved = store.save(state, {});
    bench.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    if (!saved)
        bench.SkipWithError("the save failed");
}

void AddingClose(benchmark::State &bench)
{
    const Folder folder;
    int n = 0;
    for (auto _ : bench)
        Session(bench, folder, [&](CalcState &state) { state.archive99Text += u"Uusi%1 + Pari\r\n"_s.arg(++n); });
}

void RemovalClose(benchmark::State &bench)
{
    const Folder folder;
    for (auto _ : bench) {
        Session(bench, folder,
                [](CalcState &state) { state.archive99Text.remove(0, state.archive99Text.indexOf(u'\n') + 1); });
    }
    bench.counters["folder_MB"] = double(folder.size()) / 1e6;
    bench.counters["backups"] = double(folder.where().entryList({u"hurmila.ini.bak*"_s}, QDir::Files).size());
}

BENCHMARK(AddingClose)->Name("AddingClose")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(RemovalClose)
    ->Name("RemovalClose")
    ->UseManualTime()
    ->Iterations(RemovalSessions)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    using Options = benchmark::ConsoleReporter::OutputOptions;
    RatioReporter reporter(isatty(fileno(stdout)) ? Options::OO_ColorTabular : Options::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::cout << "\n";
    PrintRatio(reporter, "removal close / adding close", "RemovalClose", "AddingClose", "<= 2",
               [](double r) { return r <= 2.0; });
    return 0;
}
