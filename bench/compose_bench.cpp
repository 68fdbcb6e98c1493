// Composing the combined article of every topic with every table, against copying the same
// number of characters. Prints the ratio measured side by side in this run; goal: within 3x.
#include "tavremik/compose.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace tavremik;

std::u16string composeEverything(const LabTableTexts& tables)
{
    return ComposeCombinedArticle(builtInCatalogue(), tables, TopicSelection().set(), LabTableSelection().set());
}

void BM_ComposeCombinedAll(benchmark::State& state)
{
    // Built once outside the loop, so the measured time covers composing alone and not the making
    // of the tables.
    const LabTableTexts tables = BuildLabTables();
    std::size_t characters = 0;
    for (auto _ : state) {
        std::u16string article = composeEverything(tables);
        characters = article.size();
        // Together with ClobberMemory this keeps the compiler from dropping a string that nobody
        // reads.
        benchmark::DoNotOptimize(article.data());
        benchmark::ClobberMemory();
    }
    state.counters["characters"] = static_cast<double>(characters);
}
BENCHMARK(BM_ComposeCombinedAll);

void BM_CopySameCharacters(benchmark::State& state)
{
    const std::u16string source = composeEverything(BuildLabTables());
    for (auto _ : state) {
        // Allocates and frees a string on each pass, as the composing loop also does, so both
        // sides of the ratio carry that cost.
        std::u16string copy(source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.counters["characters"] = static_cast<double>(source.size());
}
BENCHMARK(BM_CopySameCharacters);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Leaves out aggregates such as the mean or median of repeated runs; a later run with
            // the same name replaces the earlier one.
            if (run.run_type == Run::RT_Iteration)
                perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> perIteration;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto compose = reporter.perIteration.find("BM_ComposeCombinedAll");
    const auto copy = reporter.perIteration.find("BM_CopySameCharacters");
    // A benchmark filter can leave out either side, and then no RESULT line is printed.
    if (compose != reporter.perIteration.end() && copy != reporter.perIteration.end() && copy->second > 0) {
        const double ratio = compose->second / copy->second;
        // The verdict uses the unrounded ratio: 3.004 prints as 3.00x and still counts as MISSED.
        // A missed goal does not change the exit code.
        std::printf("RESULT\tcompose combined article (all topics, all tables) vs copy\t%.2fx\tgoal <= 3x\t%s\n",
                    ratio, ratio <= 3.0 ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
