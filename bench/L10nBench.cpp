#include "model/L10n.h"

#include <benchmark/benchmark.h>

// Texts are looked up afresh on every read, so the lookup sits on the dashboard's refresh path.
static void BM_L10nTextEnglishFallback(benchmark::State& state)
{
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    for (auto _ : state)
        benchmark::DoNotOptimize(L10n::text("cognitive_load.fresh", "Fresh"));
}
BENCHMARK(BM_L10nTextEnglishFallback);

BENCHMARK_MAIN();
