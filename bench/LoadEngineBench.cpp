#include "engines/CognitiveLoadEngine.h"
#include "model/L10n.h"

#include <benchmark/benchmark.h>

// The evaluation step runs the load engine once per second during a session; the message lookup of the
// level's name is part of every evaluation.
static void BM_LoadEngineEvaluate(benchmark::State& state)
{
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const CognitiveLoadEngine engine;
    CognitiveLoadInput input { 46 * 60, 3 * 3600, 1.4, 0.8, 2, 52, 15 };
    std::optional<CognitiveLoadLevel> previousLevel = CognitiveLoadLevel::focused;
    std::optional<RecoveryType> previousRecommendation;
    for (auto _ : state) {
        benchmark::DoNotOptimize(input);
        const CognitiveLoadSnapshot snapshot
            = engine.evaluate(input, SensitivityPreset::balanced, -3, previousLevel, previousRecommendation);
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_LoadEngineEvaluate);

BENCHMARK_MAIN();
