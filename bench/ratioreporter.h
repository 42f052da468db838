#pragma once

#include <benchmark/benchmark.h>

#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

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
            const std::string &name = run.run_name.function_name;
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

// Prints top / bottom (seconds per iteration of two benchmarks) with its target, or
// alone when there is none (target null).
inline void PrintRatio(const RatioReporter &reporter, const char *what, const std::string &top,
                       const std::string &bottom, const char *target = nullptr, bool (*met)(double) = nullptr)
{
    const auto t = reporter.seconds.find(top);
    const auto b = reporter.seconds.find(bottom);
    if (t == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0)
        return;
    const double ratio = t->second / b->second;
    std::cout << std::left << std::setw(30) << what << std::right << std::setw(10) << std::fixed << std::setprecision(2)
              << ratio;
    if (target && met)
        std::cout << "   (target " << target << ": " << (met(ratio) ? "met" : "MISSED") << ")";
    std::cout << "\n";
}

// Prints the milliseconds per iteration of one benchmark with its target, or alone
// when there is none.
inline void PrintMilliseconds(const RatioReporter &reporter, const char *what, const std::string &name,
                              const char *target = nullptr, bool (*met)(double) = nullptr)
{
    const auto found = reporter.seconds.find(name);
    if (found == reporter.seconds.end())
        return;
    const double ms = found->second * 1e3;
    std::cout << std::left << std::setw(30) << what << std::right << std::setw(10) << std::fixed << std::setprecision(2)
              << ms;
    if (target && met)
        std::cout << "   (target " << target << ": " << (met(ms) ? "met" : "MISSED") << ")";
    std::cout << "\n";
}
