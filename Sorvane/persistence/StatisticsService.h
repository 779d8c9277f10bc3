#pragma once

#include "model/Date.h"
#include "persistence/WeeklyMetrics.h"

#include <QString>
#include <memory>
#include <optional>

class Clock;
class ModelContext;
class PersistenceService;
class StoredFocusSession;

// Today's running totals as stored, or the values of a day that has none yet.
struct TodaySummary {
    double focusSeconds { 0 };
    qint64 breaksTaken { 0 };
    qint64 recoveryScore { 100 };
    std::optional<Date> focusAnchorAt;
    std::optional<Date> lastBreakAt;
    std::optional<Date> lastUpdatedAt;

    bool operator==(const TodaySummary&) const = default;
};

// The only reader and writer of the per-day rows, and the source of the weekly figures. Keeps no
// state: every call reads the store afresh.
class StatisticsService {
public:
    StatisticsService(PersistenceService& persistence, const Clock& clock);

    // Year, month and day of the local calendar date, without leading zeros: "2025-3-5".
    static QString dayKey(Date date);

    TodaySummary loadTodaySummary(ModelContext& context) const;

    // Writes today's row, creating it on the first save of the day. An absent anchor or last break
    // keeps the stored one. Failures are logged and counted by the persistence service, never returned.
    void saveTodaySummary(ModelContext& context, double focusSeconds, qint64 breaksTaken, qint64 recoveryScore,
        std::optional<Date> focusAnchorAt, std::optional<Date> lastBreakAt);

    struct WeeklyMetricsResult {
        WeeklyMetrics metrics;
        // The longest focus session of the window when it lasted at least 120 s.
        std::shared_ptr<StoredFocusSession> longestSession;
    };
    static WeeklyMetricsResult weeklyMetrics(ModelContext& context, const Clock& clock);

    static constexpr double longestSessionMinimumSeconds = 120;

private:
    PersistenceService& m_persistence;
    const Clock& m_clock;
};
