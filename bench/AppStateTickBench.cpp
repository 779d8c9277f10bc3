#include "support/AppStateRig.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// One tick of a running focus session: sampling, session update, stored-row refresh, app dwell,
// load evaluation and the tooltip. It runs once a second for as long as the user works.
static void BM_ActiveSessionTick(benchmark::State& benchState)
{
    AppStateRig rig;
    AppState& state = rig.start();
    rig.work();
    rig.tick();
    for (auto _ : benchState) {
        rig.clock.advance(1);
        state.tick();
    }
    benchmark::DoNotOptimize(state.currentSessionDuration());
}
BENCHMARK(BM_ActiveSessionTick);

// A tick while monitoring is paused: the cheap path, once a minute.
static void BM_PausedTick(benchmark::State& benchState)
{
    AppStateRig rig;
    AppState& state = rig.start();
    state.pauseMonitoring(std::nullopt, false);
    for (auto _ : benchState) {
        rig.clock.advance(60);
        state.tick();
    }
}
BENCHMARK(BM_PausedTick);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
