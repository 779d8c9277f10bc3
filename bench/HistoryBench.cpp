/*
 * Times the two loads that stand behind the history views, each over a 30-day and a 180-day store:
 * assembling the timeline snapshot, then computing the weekly metrics and building the card's bars
 * and texts from them. Both benchmarks share one store per size, so the cost of filling it stays
 * outside every timed loop.
 */
#include "history/TimelineAssembly.h"
#include "history/WeeklyReflectionModel.h"
#include "persistence/ModelContext.h"
#include "persistence/StatisticsService.h"
#include "support/DenseStore.h"

#include <benchmark/benchmark.h>

namespace {

// The Moments tab loads on the GUI thread: both loads must stay well inside a frame.
DenseStore& storeOf(int days)
{
    // Function-local statics are built on the first call and then reused by both benchmarks.
    static DenseStore month(30);
    static DenseStore halfYear(180);
    // Any argument other than 30 gets the 180-day store.
    return days == 30 ? month : halfYear;
}

void BM_TimelineLoad(benchmark::State& state)
{
    DenseStore& store = storeOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const TimelineSnapshot snapshot = TimelineAssembly::load(store.container->mainContext(), store.clock);
        benchmark::DoNotOptimize(snapshot.buckets.size());
    }
}
BENCHMARK(BM_TimelineLoad)->Arg(30)->Arg(180)->Unit(benchmark::kMillisecond);

void BM_WeeklyCardLoad(benchmark::State& state)
{
    DenseStore& store = storeOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto result = StatisticsService::weeklyMetrics(store.container->mainContext(), store.clock);
        const WeeklyReflectionModel model { result.metrics, result.longestSession };
        // Each result goes to DoNotOptimize so that the compiler cannot drop the work that
        // produced it.
        benchmark::DoNotOptimize(model.bars(store.clock.now()).size());
        benchmark::DoNotOptimize(model.summaryLine().size());
        benchmark::DoNotOptimize(model.longestSessionCaption());
    }
}
BENCHMARK(BM_WeeklyCardLoad)->Arg(30)->Arg(180)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
