/*
 * Fills a new store in a temporary folder with the same amount of history for each day up to the
 * clock's today, and saves it once at the end. The generator is seeded, so focus lengths repeat
 * from run to run. A failed open or save aborts the process.
 */
#include "support/DenseStore.h"

#include "persistence/ModelContext.h"
#include "persistence/SorvaneSchemaMigrationPlan.h"
#include "persistence/SorvaneSchemaV1.h"
#include "persistence/StoredDailySummary.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"

#include <cstdlib>
#include <random>

DenseStore::DenseStore(int days)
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
    // Counting down inserts the days oldest first; the default of 180 gives the 179 days before
    // plus today.
    for (int dayOffset = days - 1; dayOffset >= 0; --dayOffset) {
        const QDate day = today.addDays(-dayOffset);
        const Date morning = Date::fromQDateTime(QDateTime(day, QTime(8, 0)));
        // Fifty focus sessions 14 minutes apart, each 10 minutes long, from 08:00 on.
        for (int i = 0; i < 50; ++i) {
            context.insert(std::make_shared<StoredFocusSession>(QUuid::createUuid(), morning + i * 840.0,
                morning + i * 840.0 + 600, QStringLiteral("com.microsoft.VSCode"), QStringLiteral("VS Code"),
                focusLength(random), 20 + i, AppCategory::deepWork));
        }
        for (int i = 0; i < 20; ++i) {
            // Twenty breaks 35 minutes apart from 08:05, each followed 15 minutes later by a
            // passed prompt; every third break, starting with the first, gets 60 instead of 120
            // and false for its last flag.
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
