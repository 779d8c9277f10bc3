#include "sensing/EventRateTracker.h"

#include "support/SensingRig.h"

#include <benchmark/benchmark.h>

// Every key press, click and scroll of the session is counted here, on the main thread.
static void BM_EventRateTrackerRecord(benchmark::State& state)
{
    Date now = Date::fromReference(800000000);
    EventRateTracker tracker(now);
    for (auto _ : state) {
        now += 0.001; // a fast typist's pace moves the window every thousand events
        tracker.record(now);
    }
}
BENCHMARK(BM_EventRateTrackerRecord);

// The whole per-event path of the global monitor: both clocks, the tracker and the throttle.
static void BM_GlobalInputMonitorEvent(benchmark::State& state)
{
    SensingRig rig(Date::fromReference(800000000));
    GlobalInputMonitor monitor(rig.input, rig.clock, rig.monotonic);
    int notifications = 0;
    monitor.start([&] { ++notifications; });
    for (auto _ : state) {
        rig.clock.advance(0.001);
        rig.input.deliver(InputEventKind::key);
    }
    benchmark::DoNotOptimize(notifications);
}
BENCHMARK(BM_GlobalInputMonitorEvent);

// One sample per tick (every second while a session runs), in a work app with steady input and a
// full hour of app switches.
static void BM_ActivityMonitorSample(benchmark::State& state)
{
    SensingRig rig(Date::fromReference(800000000));
    rig.monitor.start();
    const char* apps[] = { "com.microsoft.VSCode", "com.apple.Safari", "com.tinyspeck.slackmacgap" };
    for (int i = 0; i < 120; ++i) {
        rig.clock.advance(30);
        rig.backend.activate(QString::fromLatin1(apps[i % 3]), QStringLiteral("App"));
        rig.input.deliver(InputEventKind::key, 20);
        rig.input.deliver(InputEventKind::click, 3);
    }
    rig.backend.pointerMovedAt = rig.clock.now();
    for (auto _ : state) {
        rig.clock.advance(1);
        rig.monitor.sample();
        benchmark::DoNotOptimize(rig.monitor.snapshot());
    }
}
BENCHMARK(BM_ActivityMonitorSample);

// The same with an application outside the built-in tables in front, which asks the category source.
static void BM_ActivityMonitorSampleUnlistedApp(benchmark::State& state)
{
    SensingRig rig(Date::fromReference(800000000));
    rig.categories.categories.insert(
        QStringLiteral("org.kde.kdevelop"), QStringLiteral("public.app-category.developer-tools"));
    rig.monitor.start();
    rig.backend.activate(QStringLiteral("org.kde.kdevelop.helper"), QStringLiteral("KDevelop"));
    for (auto _ : state) {
        rig.clock.advance(1);
        rig.monitor.sample();
        benchmark::DoNotOptimize(rig.monitor.snapshot());
    }
}
BENCHMARK(BM_ActivityMonitorSampleUnlistedApp);

BENCHMARK_MAIN();
