#include "persistence/StatisticsService.h"

#include "model/Clock.h"
#include "persistence/ModelContext.h"
#include "persistence/PersistenceService.h"
#include "persistence/StoredDailySummary.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredRecoverySession.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace {

QString dayKeyOf(QDate date)
{
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

// Every object for the day: the stored row first, then any insert still pending from a save whose
// fetch failed.
Result<std::vector<std::shared_ptr<StoredDailySummary>>, StoreError> fetchDay(ModelContext& context, const QString& key)
{
    FetchDescriptor<StoredDailySummary> descriptor;
    descriptor.conditions.push_back(FetchCondition::where("dayKey", FetchCondition::Comparison::equal, key));
    return context.fetch(descriptor);
}

}

StatisticsService::StatisticsService(PersistenceService& persistence, const Clock& clock)
    : m_persistence(persistence)
    , m_clock(clock)
{
}

QString StatisticsService::dayKey(Date date)
{
    return dayKeyOf(date.toQDateTime().date());
}

TodaySummary StatisticsService::loadTodaySummary(ModelContext& context) const
{
    auto rows = fetchDay(context, dayKey(m_clock.now()));
    if (!rows || rows->empty())
        return TodaySummary {};
    const StoredDailySummary& day = *rows->back();
    return TodaySummary { day.focusSeconds, day.breaksTaken, day.recoveryScore, day.focusAnchorAt, day.lastBreakAt,
        day.lastUpdatedAt };
}

void StatisticsService::saveTodaySummary(ModelContext& context, double focusSeconds, qint64 breaksTaken,
    qint64 recoveryScore, std::optional<Date> focusAnchorAt, std::optional<Date> lastBreakAt)
{
    const Date now = m_clock.now();
    const QString key = dayKey(now);
    auto fetched = fetchDay(context, key);
    std::vector<std::shared_ptr<StoredDailySummary>> days;
    if (fetched)
        days = std::move(fetched).value();
    if (days.empty()) {
        // When the fetch failed, the row may still exist: the insert then merges into it by its
        // unique day key and keeps the stored anchor and last break.
        days.push_back(std::make_shared<StoredDailySummary>(key, 0, 0, 100, now, std::nullopt, std::nullopt));
        context.insert(days.back());
    }
    // An insert left pending by a failed save is written after the stored row, so it must carry
    // these newest values too, or it would put its older ones back.
    for (const auto& day : days) {
        day->focusSeconds = focusSeconds;
        day->breaksTaken = breaksTaken;
        day->recoveryScore = recoveryScore;
        day->lastUpdatedAt = now;
        if (lastBreakAt)
            day->lastBreakAt = lastBreakAt;
        if (focusAnchorAt)
            day->focusAnchorAt = focusAnchorAt;
    }
    // The persistence service has logged and counted a failure; the caller carries on either way.
    static_cast<void>(m_persistence.save(context, QStringLiteral("daily summary")));
}

StatisticsService::WeeklyMetricsResult StatisticsService::weeklyMetrics(ModelContext& context, const Clock& clock)
{
    const QDate today = clock.now().toQDateTime().date();
    const QDate firstDay = today.addDays(-6);
    const QDateTime windowStartTime = firstDay.startOfDay();
    if (!firstDay.isValid() || !windowStartTime.isValid())
        return WeeklyMetricsResult { WeeklyMetrics::empty(), nullptr };
    const Date windowStart = Date::fromQDateTime(windowStartTime);

    FetchDescriptor<StoredRecoverySession> recoveryDescriptor;
    recoveryDescriptor.conditions.push_back(
        FetchCondition::where("startedAt", FetchCondition::Comparison::greaterOrEqual, windowStart));
    auto recoveries = context.fetch(recoveryDescriptor);

    FetchDescriptor<StoredFocusSession> sessionDescriptor;
    sessionDescriptor.conditions.push_back(
        FetchCondition::where("startedAt", FetchCondition::Comparison::greaterOrEqual, windowStart));
    sessionDescriptor.sortBy.push_back(SortDescriptor { "durationSeconds", SortOrder::reverse });
    auto sessions = context.fetch(sessionDescriptor);

    WeeklyMetricsResult result;
    WeeklyMetrics& metrics = result.metrics;
    if (recoveries) {
        metrics.breaksTaken = static_cast<int>(recoveries->size());
        int completed = 0;
        for (const auto& recovery : *recoveries)
            completed += recovery->wasCompleted ? 1 : 0;
        if (metrics.breaksTaken > 0)
            metrics.breakCompletionRate = static_cast<double>(completed) / metrics.breaksTaken;
    }

    QHash<QString, double> secondsByDay;
    if (sessions) {
        metrics.sessionCount = static_cast<int>(sessions->size());
        for (const auto& session : *sessions) {
            metrics.totalFocusSeconds += session->durationSeconds;
            // A session counts wholly on the day it started, also when it runs past midnight.
            secondsByDay[dayKey(session->startedAt)] += session->durationSeconds;
            if (!result.longestSession && session->durationSeconds >= longestSessionMinimumSeconds)
                result.longestSession = session;
        }
        metrics.activeDays = static_cast<int>(secondsByDay.size());
    }

    metrics.dailyFocus.reserve(7);
    for (int offset = 0; offset < 7; ++offset) {
        const QDate day = firstDay.addDays(offset);
        const QDateTime start = day.startOfDay();
        if (!day.isValid() || !start.isValid())
            continue;
        metrics.dailyFocus.push_back(
            DailyFocusBucket { Date::fromQDateTime(start), secondsByDay.value(dayKeyOf(day)) });
    }
    return result;
}
