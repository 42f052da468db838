// Speed of the calculation core on a large run: 181 × 181 Finnish names, 32 761
// pairs. Three measurements, each over the whole run per iteration:
//   Calculation     ComputeLovePercentage for every pair (keyword "LOVES",
//                   pass limit 100), the pair texts formed beforehand;
//   Ranking         the 32 761 results ranked as the run ranks them: both groups'
//                   names added once, every pair through insertPair, then
//                   SettleRanking and EmptyRankValues, as the end of a run does;
//   LiteralRanking  the same results, with their whole labels, through the
//                   plain-array reference.
// After the runs the two ratios are printed with their targets: the ranking at
// most 2× the calculation, and the reference at least 100× the ranking.

#include "finnishnames.h"
#include "ratioreporter.h"

#include "core/calcstate.h"
#include "core/calculator.h"
#include "core/ranking.h"
#include "support/literalranking.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct RunData
{
    QStringList names;     // group A and group B alike; pairs are A-major
    QStringList pairTexts; // name A immediately followed by name B
    QStringList labels;    // "A + B"
    QStringList values;    // the result of each pair, in the order of the run
};

const RunData &Data()
{
    static const RunData data = [] {
        RunData d;
        d.names = FinnishNames();
        CalcState state;
        PrepareKeyword(state, u"LOVES");
        for (const QString &a : d.names) {
            for (const QString &b : d.names) {
                d.pairTexts << a + b;
                d.labels << a + u" + "_s + b;
                d.values << ComputeLovePercentage(state, d.pairTexts.last(), RunPassLimit).value();
            }
        }
        return d;
    }();
    return data;
}

void Calculation(benchmark::State &bench)
{
    const RunData &data = Data();
    CalcState state;
    PrepareKeyword(state, u"LOVES");
    for (auto _ : bench) {
        for (const QString &pairText : data.pairTexts) {
            auto value = ComputeLovePercentage(state, pairText, RunPassLimit);
            benchmark::DoNotOptimize(value);
        }
    }
    bench.SetItemsProcessed(bench.iterations() * data.pairTexts.size());
}

void Ranking(benchmark::State &bench)
{
    const RunData &data = Data();
    auto state = std::make_unique<CalcState>();
    const int groupSize = int(data.names.size());
    for (auto _ : bench) {
        RankIndex &index = state->rankIndex;
        const int firstA = index.nameCount();
        for (const QString &name : data.names)
            index.addName(name);
        const int firstB = index.nameCount();
        for (const QString &name : data.names)
            index.addName(name);
        for (qsizetype i = 0; i < data.values.size(); ++i)
            index.insertPair(firstA + int(i) / groupSize, firstB + int(i) % groupSize, data.values[i]);
        SettleRanking(*state);
        benchmark::DoNotOptimize(state->rankValue[1]);
        EmptyRankValues(*state);
    }
    bench.SetItemsProcessed(bench.iterations() * data.values.size());
}

void LiteralRankingRun(benchmark::State &bench)
{
    const RunData &data = Data();
    auto literal = std::make_unique<LiteralRanking>();
    for (auto _ : bench) {
        for (qsizetype i = 0; i < data.values.size(); ++i)
            literal->insert(data.labels[i], data.values[i]);
        benchmark::DoNotOptimize(literal->rankValue[1]);
        literal->emptyValues();
    }
    bench.SetItemsProcessed(bench.iterations() * data.values.size());
}

BENCHMARK(Calculation)->Name("Calculation")->Unit(benchmark::kMillisecond);
BENCHMARK(Ranking)->Name("Ranking")->Unit(benchmark::kMillisecond);
BENCHMARK(LiteralRankingRun)->Name("LiteralRanking")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Data(); // built before the first measurement
    // Colours only on a terminal, so that a log file stays plain.
    using Options = benchmark::ConsoleReporter::OutputOptions;
    RatioReporter reporter(isatty(fileno(stdout)) ? Options::OO_ColorTabular : Options::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::cout << "\n";
    PrintRatio(reporter, "ranking / calculation", "Ranking", "Calculation", "<= 2", [](double r) { return r <= 2.0; });
    PrintRatio(reporter, "literal ranking / ranking", "LiteralRanking", "Ranking", ">= 100",
               [](double r) { return r >= 100.0; });
    return 0;
}
