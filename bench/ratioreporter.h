#pragma once

#include <benchmark/benchmark.h>

#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

// Prints as the console reporter does and keeps the seconds per iteration of every
// benchmark, for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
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
    std::cout << std::left << std::setw(30) << what << std::right << std::setw(10) << std::fixed
              << std::setprecision(2) << ratio;
    if (target && met)
        std::cout << "   (target " << target << ": " << (met(ratio) ? "met" : "MISSED") << ")";
    std::cout << "\n";
}
