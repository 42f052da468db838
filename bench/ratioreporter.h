#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

// The benchmarks that failed (a run that did not do what it measures), by name, with
// what went wrong. A failure is not reported through SkipWithError: this library's
// statistics over repetitions crash when some repetitions of a benchmark failed and
// others did not. The row says FAILED in its label instead, and every figure that
// needs the benchmark says it failed.
inline std::map<std::string, std::string> &Failures()
{
    static std::map<std::string, std::string> failures;
    return failures;
}

inline void FailBenchmark(benchmark::State &bench, const std::string &name, const std::string &why)
{
    Failures().emplace(name, why);
    bench.SetLabel("FAILED: " + why);
}

// Prints the failures, if any; returns the exit status the program ends with.
inline int ReportFailures()
{
    for (const auto &[name, why] : Failures())
        std::cout << name << " FAILED: " << why << "\n";
    return Failures().empty() ? 0 : 1;
}

// Prints as the console reporter does and keeps the seconds per iteration of every
// benchmark, for the ratios printed at the end. With repetitions
// (--benchmark_repetitions=5) it keeps their median, which a machine shared with
// other work disturbs least.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.function_name
                + (run.run_name.args.empty() ? std::string() : "/" + run.run_name.args);
            if (Failures().count(name))
                continue;
            if (median || (run.run_type == Run::RT_Iteration && !m_medians.count(name))) {
                seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                if (median)
                    m_medians.insert(name);
            }
        }
    }

private:
    std::set<std::string> m_medians;
};

// Prints a figure with its target ("<= 3") and whether it is met, or alone when it
// has none (target null).
inline void PrintFigure(const char *what, double value, int decimals, const char *target = nullptr, bool met = true)
{
    std::cout << std::left << std::setw(34) << what << std::right << std::setw(10) << std::fixed
              << std::setprecision(decimals) << value;
    if (target)
        std::cout << "   (target " << target << ": " << (met ? "met" : "MISSED") << ")";
    std::cout << "\n";
}

// Prints a figure that could not be had because a benchmark it needs failed; nothing
// when the benchmarks were only left out (a filter).
inline void PrintNotMeasured(const char *what, std::initializer_list<std::string> needed, const char *target)
{
    for (const std::string &name : needed) {
        if (Failures().count(name)) {
            std::cout << std::left << std::setw(34) << what << std::right << std::setw(10) << "-"
                      << "   (" << (target ? std::string("target ") + target + ": " : std::string()) << name
                      << " FAILED)\n";
            return;
        }
    }
}

// Prints top / bottom (seconds per iteration of two benchmarks) with its target, or
// alone when there is none (target null).
inline void PrintRatio(const RatioReporter &reporter, const char *what, const std::string &top,
                       const std::string &bottom, const char *target = nullptr, bool (*met)(double) = nullptr)
{
    const auto t = reporter.seconds.find(top);
    const auto b = reporter.seconds.find(bottom);
    if (t == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0) {
        PrintNotMeasured(what, {top, bottom}, target);
        return;
    }
    const double ratio = t->second / b->second;
    PrintFigure(what, ratio, 2, met ? target : nullptr, met && met(ratio));
}

// Prints the milliseconds per iteration of one benchmark with its target, or alone
// when there is none.
inline void PrintMilliseconds(const RatioReporter &reporter, const char *what, const std::string &name,
                              const char *target = nullptr, bool (*met)(double) = nullptr)
{
    const auto found = reporter.seconds.find(name);
    if (found == reporter.seconds.end()) {
        PrintNotMeasured(what, {name}, target);
        return;
    }
    const double ms = found->second * 1e3;
    PrintFigure(what, ms, 2, met ? target : nullptr, met && met(ms));
}
