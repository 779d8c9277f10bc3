/*
 * Times the wording work of one dashboard tick for an active session. Each iteration asks for the
 * moment, feeding in the moment that the previous iteration returned, and then asks for the texts
 * of that moment.
 */
#include "engines/MessagingEngine.h"
#include "support/ManualClock.h"

#include <benchmark/benchmark.h>

// The dashboard asks for its moment and texts on every tick of a running session.
static void BM_DashboardTickWording(benchmark::State& state)
{
    ManualClock clock(ManualClock::localDate(2026, 3, 12, 11, 0));
    const MessagingEngine engine(clock);
    const QString sessionText = QStringLiteral("1h 5m");
    const QString focusText = QStringLiteral("50m");
    DashboardMoment moment = DashboardMoment::inFocus;
    double focusMinutes = 20;
    for (auto _ : state) {
        moment = engine.dashboardMoment(moment, focusMinutes, focusMinutes, false, CognitiveLoadLevel::focused,
            SensitivityPreset::balanced, clock.now());
        benchmark::DoNotOptimize(engine.dashboardTexts(FocusSessionState::active, moment, sessionText, focusText));
        // Adds one second (1/60 of a minute) per iteration and goes back to 20 once the value
        // passes 90, so the input sweeps from 20 to just over 90 minutes again and again.
        focusMinutes = focusMinutes > 90 ? 20 : focusMinutes + 1.0 / 60;
    }
}
BENCHMARK(BM_DashboardTickWording);

BENCHMARK_MAIN();
