/*
 * Times three store paths against one dense store shared by every benchmark here: computing weekly
 * metrics from the main context and the store's clock, loading today's summary, and saving it.
 */
#include "persistence/ModelContext.h"
#include "persistence/StatisticsService.h"
#include "support/DenseStore.h"

#include <benchmark/benchmark.h>

namespace {

// A function-local static, so the store is built once on the first call and its setup stays
// outside every timed loop.
DenseStore& denseStore()
{
    static DenseStore store;
    return store;
}

void BM_WeeklyMetrics(benchmark::State& state)
{
    DenseStore& store = denseStore();
    for (auto _ : state) {
        auto result = StatisticsService::weeklyMetrics(store.container->mainContext(), store.clock);
        benchmark::DoNotOptimize(result.metrics.totalFocusSeconds);
    }
}
BENCHMARK(BM_WeeklyMetrics)->Unit(benchmark::kMillisecond);

void BM_LoadTodaySummary(benchmark::State& state)
{
    DenseStore& store = denseStore();
    for (auto _ : state) {
        const TodaySummary summary = store.statistics.loadTodaySummary(store.container->mainContext());
        benchmark::DoNotOptimize(summary.focusSeconds);
    }
}
BENCHMARK(BM_LoadTodaySummary)->Unit(benchmark::kMillisecond);

void BM_SaveTodaySummary(benchmark::State& state)
{
    DenseStore& store = denseStore();
    double focus = 0;
    for (auto _ : state) {
        // The focus value rises by one each iteration, so each save writes a value different from
        // the one before.
        focus += 1;
        store.statistics.saveTodaySummary(store.container->mainContext(), focus, 3, 90, std::nullopt, std::nullopt);
    }
}
BENCHMARK(BM_SaveTodaySummary)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
