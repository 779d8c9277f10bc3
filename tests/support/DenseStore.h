#pragma once

#include "persistence/ModelContainer.h"
#include "persistence/PersistenceService.h"
#include "persistence/StatisticsService.h"
#include "support/ManualClock.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>
#include <memory>

// A store after months of dense use: per day about 50 focus sessions, 20 breaks, 20 passed prompts
// and 5 reflections, plus one summary row. The benchmarks of everything that reads history run on it.
struct DenseStore {
    ScopedTimeZone zone { "Europe/Berlin" };
    ManualClock clock { ManualClock::localDate(2026, 9, 15, 16, 30) };
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    PersistenceService persistence { clock };
    StatisticsService statistics { persistence, clock };

    // Half a year unless told otherwise; the last day is the clock's today.
    explicit DenseStore(int days = 180);
};
