#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/PersistenceService.h"
#include "persistence/SorvaneSchemaMigrationPlan.h"
#include "persistence/SorvaneSchemaV1.h"
#include "persistence/StatisticsService.h"
#include "persistence/StoredDailySummary.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"
#include "support/ManualClock.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>

namespace {

// A store after half a year of dense use: 180 days of about 50 focus sessions, 20 breaks, 20 passed
// prompts and 5 reflections a day, plus one summary row per day. The dashboard reads today's summary
// and the weekly card the metrics from a store like this.
struct DenseStore {
    ScopedTimeZone zone { "Europe/Berlin" };
    ManualClock clock { ManualClock::localDate(2026, 9, 15, 16, 30) };
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    PersistenceService persistence { clock };
    StatisticsService statistics { persistence, clock };

    DenseStore()
    {
        auto opened = ModelContainer::open(folder.filePath(QStringLiteral("Sorvane.store")), SorvaneSchemaV1::schema(),
            SorvaneSchemaMigrationPlan::plan());
        if (!opened)
            std::abort();
        container = std::move(opened.value());
        ModelContext& context = container->mainContext();

        std::mt19937 random(7);
        std::uniform_real_distribution<double> focusLength(60, 1500);
        const QDate today = clock.now().toQDateTime().date();
        for (int dayOffset = 179; dayOffset >= 0; --dayOffset) {
            const QDate day = today.addDays(-dayOffset);
            const Date morning = Date::fromQDateTime(QDateTime(day, QTime(8, 0)));
            for (int i = 0; i < 50; ++i) {
                context.insert(std::make_shared<StoredFocusSession>(QUuid::createUuid(), morning + i * 840.0,
                    morning + i * 840.0 + 600, QStringLiteral("com.microsoft.VSCode"), QStringLiteral("VS Code"),
                    focusLength(random), 20 + i, AppCategory::deepWork));
            }
            for (int i = 0; i < 20; ++i) {
                const Date at = morning + 300 + i * 2100.0;
                context.insert(std::make_shared<StoredRecoverySession>(
                    QUuid::createUuid(), at, at, RecoveryType::stretch, 120, i % 3 == 0 ? 60 : 120, i % 3 != 0));
                context.insert(
                    std::make_shared<StoredPassedPrompt>(QUuid::createUuid(), at + 900, RecoveryTriggerLevel::light));
            }
            for (int i = 0; i < 5; ++i) {
                context.insert(std::make_shared<StoredReflection>(
                    QUuid::createUuid(), morning + 400 + i * 8000.0, RecoveryType::stretch, ReflectionOutcome::better));
            }
            context.insert(std::make_shared<StoredDailySummary>(
                StatisticsService::dayKey(morning), 30000, 14, 88, morning + 36000, morning + 1000, morning + 30000));
        }
        if (!context.save())
            std::abort();
    }
};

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
        focus += 1;
        store.statistics.saveTodaySummary(store.container->mainContext(), focus, 3, 90, std::nullopt, std::nullopt);
    }
}
BENCHMARK(BM_SaveTodaySummary)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
