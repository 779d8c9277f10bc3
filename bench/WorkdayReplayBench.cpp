#include "support/WorkdayFixture.h"
#include "support/WorkdayReplay.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

// The recorded office day from 09:00 to 17:00, replayed through the activity monitor, AppState and a
// temporary store. The iteration time is the whole day's replay (goal: under 2 s); the counters give
// the cost of one timer tick, median and 90th percentile (goal: median under 20 us). Ticks that save to
// the store (a session starting or ending, a break, a summary) are a few dozen of the day's thousands,
// so they stay out of the median.
static void BM_WorkdayReplay(benchmark::State& benchState)
{
    WorkdayFixture::trace(); // read once, outside the timing
    std::vector<std::chrono::nanoseconds> ticks;
    int tickCount = 0;
    int promptCount = 0;
    for (auto _ : benchState) {
        WorkdayReplay day;
        day.timeTicks = true;
        const auto began = std::chrono::steady_clock::now();
        day.run();
        const auto elapsed = std::chrono::steady_clock::now() - began;
        benchState.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        ticks.insert(ticks.end(), day.tickDurations().begin(), day.tickDurations().end());
        tickCount = day.tickCount();
        promptCount = int(day.prompts().size());
    }
    std::sort(ticks.begin(), ticks.end());
    auto microseconds = [&](double share) {
        if (ticks.empty())
            return 0.0;
        const size_t index = std::min(ticks.size() - 1, size_t(share * double(ticks.size())));
        return std::chrono::duration<double, std::micro>(ticks[index]).count();
    };
    benchState.counters["tick_median_us"] = microseconds(0.5);
    benchState.counters["tick_p90_us"] = microseconds(0.9);
    benchState.counters["ticks_per_day"] = tickCount;
    benchState.counters["prompts"] = promptCount;
}
BENCHMARK(BM_WorkdayReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The session log's lines would only measure the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("com.sorvane.app.*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
