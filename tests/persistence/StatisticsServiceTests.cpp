/*
 * Tests how StatisticsService saves and loads the per-day summary and how it aggregates the focus
 * and recovery sessions of the last seven days. Each test runs against a TestStore, with a
 * ManualClock in a time zone whose clocks go forward inside the week under test, so day boundaries
 * and a 23-hour day can be checked. Saves and loads go through the store's ModelContext.
 * PersistenceService counts consecutive failed saves, and the tests read that count to tell
 * whether a save reached the store. Reopening the store between steps checks what was written
 * rather than what was only pending.
 */
#include "persistence/ModelContext.h"
#include "persistence/PersistenceService.h"
#include "persistence/StatisticsService.h"
#include "persistence/StoredDailySummary.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredRecoverySession.h"
#include "support/ManualClock.h"
#include "support/StoreFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Members initialize in declaration order, so the zone is in place before the clock computes its
// local start time, and persistence and statistics are built only after the clock and store they
// take.
class StatisticsServiceTest : public testing::Test {
protected:
    // Tests call open() again mid-test and then read through context(), to compare what a fresh
    // open of the store returns.
    void SetUp() override { m_store.open(); }

    std::vector<std::shared_ptr<StoredDailySummary>> days()
    {
        // EXPECT_TRUE records a failed fetch but still returns an empty vector, so callers can go
        // on comparing sizes.
        auto rows = m_store.context().fetch(FetchDescriptor<StoredDailySummary> {});
        EXPECT_TRUE(rows);
        return rows ? *rows : std::vector<std::shared_ptr<StoredDailySummary>> {};
    }

    void addSession(Date startedAt, double duration)
    {
        // The session is only inserted, not saved; callers save the context themselves when a test
        // needs it on disk.
        m_store.context().insert(std::make_shared<StoredFocusSession>(QUuid::createUuid(), startedAt, std::nullopt,
            QStringLiteral("com.example"), QStringLiteral("Example"), duration, 40, AppCategory::deepWork));
    }

    void addRecovery(Date startedAt, bool completed)
    {
        // A completed walk is credited all 300 of its 300 seconds, and an incomplete one only 100.
        m_store.context().insert(std::make_shared<StoredRecoverySession>(
            QUuid::createUuid(), startedAt, startedAt, RecoveryType::walk, 300, completed ? 300 : 100, completed));
    }

    static Date local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        return ManualClock::localDate(year, month, day, hour, minute, second);
    }

    // Daylight saving begins on 29 March 2026 (02:00 becomes 03:00), inside the week of 31 March.
    ScopedTimeZone zone { "Europe/Berlin" };
    // The clock starts at 10:00 on the last day of the week whose metrics are tested.
    ManualClock clock { local(2026, 3, 31, 10) };
    TestStore m_store;
    PersistenceService persistence { clock };
    StatisticsService statistics { persistence, clock };
};

}

// Keys are year-month-day with no zero padding. The 23:59:59 case must stay on its own day, and
// the 03:00 case is the first instant after the skipped hour.
TEST_F(StatisticsServiceTest, DayKeysHaveNoLeadingZeros)
{
    struct Case {
        Date date;
        const char* key;
    };
    const Case cases[] = {
        { local(2026, 1, 9), "2026-1-9" },
        { local(2025, 12, 31, 23, 59, 59), "2025-12-31" },
        { local(2025, 3, 5, 12), "2025-3-5" },
        { local(2025, 11, 14, 8), "2025-11-14" },
        { local(2026, 3, 29, 3, 0, 0), "2026-3-29" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatisticsService::dayKey(c.date), QString::fromLatin1(c.key));
}

// With no row for today, the load returns a default TodaySummary, whose recoveryScore is 100
// rather than 0.
TEST_F(StatisticsServiceTest, LoadingADayWithoutARowGivesDefaultsAndInsertsNothing)
{
    EXPECT_EQ(statistics.loadTodaySummary(m_store.context()), TodaySummary {});
    EXPECT_EQ(TodaySummary {}.recoveryScore, 100);
    // No pending changes shows that the load did not insert a placeholder row.
    EXPECT_FALSE(m_store.context().hasChanges());
    EXPECT_TRUE(days().empty());
}

// A save that passes nullopt for the anchor and last break must keep the values stored by the
// earlier save rather than clear them.
TEST_F(StatisticsServiceTest, SavesUpsertTodaysRowAndKeepAnchorAndLastBreak)
{
    ModelContext& context = m_store.context();
    const Date anchor = clock.now() - 600;
    const Date lastBreak = clock.now() - 900;
    statistics.saveTodaySummary(context, 1200, 2, 91, anchor, lastBreak);
    clock.advance(60);
    statistics.saveTodaySummary(context, 1260, 2, 90, std::nullopt, std::nullopt);

    // This expects the counts from the second save, the anchor and last break from the first, and
    // the second save's time, 60 seconds after the first, as the last field.
    const TodaySummary expected { 1260, 2, 90, anchor, lastBreak, clock.now() };
    EXPECT_EQ(statistics.loadTodaySummary(context), expected);
    m_store.open();
    EXPECT_EQ(statistics.loadTodaySummary(m_store.context()), expected);
    // Both saves share one row, keyed by today's day key.
    ASSERT_EQ(days().size(), 1u);
    EXPECT_EQ(days()[0]->dayKey, QStringLiteral("2026-3-31"));
}

// The key comes from the clock at save time, so saves at 23:59 and 00:01 land in two rows, and a
// load at 00:01 finds no row for the new day.
TEST_F(StatisticsServiceTest, AfterMidnightTheFirstSaveStartsANewDay)
{
    clock.set(local(2026, 3, 31, 23, 59));
    statistics.saveTodaySummary(m_store.context(), 500, 1, 95, std::nullopt, std::nullopt);
    clock.set(local(2026, 4, 1, 0, 1));
    EXPECT_EQ(statistics.loadTodaySummary(m_store.context()), TodaySummary {});
    statistics.saveTodaySummary(m_store.context(), 20, 0, 100, std::nullopt, std::nullopt);

    auto rows = days();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->dayKey, QStringLiteral("2026-3-31"));
    EXPECT_EQ(rows[0]->focusSeconds, 500);
    EXPECT_EQ(rows[1]->dayKey, QStringLiteral("2026-4-1"));
    EXPECT_EQ(rows[1]->focusSeconds, 20);
}

// With reads failing, the load falls back to defaults and the save cannot see today's row. Yet the
// save must still succeed and keep the stored anchor and last break, leaving one row rather than a
// duplicate.
TEST_F(StatisticsServiceTest, ASaveAfterAFailedFetchKeepsTheStoredAnchorAndLastBreak)
{
    const Date anchor = clock.now() - 600;
    const Date lastBreak = clock.now() - 900;
    statistics.saveTodaySummary(m_store.context(), 1200, 2, 91, anchor, lastBreak);
    m_store.open();

    m_store.setReadsFail(true);
    EXPECT_EQ(statistics.loadTodaySummary(m_store.context()), TodaySummary {});
    clock.advance(30);
    statistics.saveTodaySummary(m_store.context(), 1230, 3, 92, std::nullopt, std::nullopt);
    EXPECT_EQ(persistence.consecutiveFailures(), 0);
    m_store.setReadsFail(false);

    m_store.open();
    EXPECT_EQ(
        statistics.loadTodaySummary(m_store.context()), (TodaySummary { 1230, 3, 92, anchor, lastBreak, clock.now() }));
    EXPECT_EQ(days().size(), 1u);
}

// After a save that failed, the next save must update the same pending row. The newer anchor from
// the failed save survives, not the first one, and the row count stays at one.
TEST_F(StatisticsServiceTest, TheNewestSaveWinsOverOneThatFailedWithItsFetch)
{
    const Date anchor = clock.now() - 600;
    statistics.saveTodaySummary(m_store.context(), 1200, 2, 91, anchor, std::nullopt);
    m_store.open();

    // The fetch and the save both fail: the inserted row stays pending with these older values.
    m_store.setReadsFail(true);
    m_store.setWritesFail(true);
    clock.advance(30);
    const Date newerAnchor = clock.now() - 60;
    statistics.saveTodaySummary(m_store.context(), 1230, 3, 92, newerAnchor, std::nullopt);
    // The count is 1 after the failed write and drops back to 0 after the next successful save.
    EXPECT_EQ(persistence.consecutiveFailures(), 1);
    m_store.setReadsFail(false);
    m_store.setWritesFail(false);

    clock.advance(30);
    statistics.saveTodaySummary(m_store.context(), 1260, 4, 93, std::nullopt, std::nullopt);
    EXPECT_EQ(persistence.consecutiveFailures(), 0);
    const TodaySummary expected { 1260, 4, 93, newerAnchor, std::nullopt, clock.now() };
    EXPECT_EQ(statistics.loadTodaySummary(m_store.context()), expected);
    m_store.open();
    EXPECT_EQ(statistics.loadTodaySummary(m_store.context()), expected);
    EXPECT_EQ(days().size(), 1u);
}

// The failing save returns normally; only the persistence failure counter records it.
TEST_F(StatisticsServiceTest, AFailedSaveIsCountedAndNotReported)
{
    m_store.setWritesFail(true);
    statistics.saveTodaySummary(m_store.context(), 10, 0, 100, std::nullopt, std::nullopt);
    EXPECT_EQ(persistence.consecutiveFailures(), 1);
}

// The window runs from local midnight six days before the clock's day up to now. A session counts
// for the day it starts on, so the 2400-second one that crosses midnight falls wholly into the
// earlier bucket, and the 23:00 session before the window is excluded even though it ends at the
// window's start.
TEST_F(StatisticsServiceTest, WeeklyMetricsOverTodayAndTheSixDaysBefore)
{
    addSession(local(2026, 3, 24, 23, 0), 3600); // before the window
    addSession(local(2026, 3, 25, 0, 0), 600); // first instant of the window
    addSession(local(2026, 3, 27, 9, 0), 1000);
    addSession(local(2026, 3, 27, 14, 0), 200);
    addSession(local(2026, 3, 28, 23, 50), 2400); // runs past midnight into the short day
    addSession(local(2026, 3, 29, 3, 30), 90);
    addSession(local(2026, 3, 31, 9, 0), 1800); // still running
    addRecovery(local(2026, 3, 24, 12, 0), true); // before the window
    addRecovery(local(2026, 3, 26, 12, 0), true);
    addRecovery(local(2026, 3, 29, 12, 0), false);
    addRecovery(local(2026, 3, 31, 8, 0), true);
    ASSERT_TRUE(m_store.context().save());

    const auto result = StatisticsService::weeklyMetrics(m_store.context(), clock);
    const WeeklyMetrics& metrics = result.metrics;
    // The total is 6090 seconds: 600 + 1000 + 200 + 2400 + 90 + 1800, with the still-running
    // session counted at its current duration.
    EXPECT_EQ(metrics.totalFocusSeconds, 600 + 1000 + 200 + 2400 + 90 + 1800);
    EXPECT_EQ(metrics.sessionCount, 6);
    // Five of the seven buckets have focus time; the two zero days do not count.
    EXPECT_EQ(metrics.activeDays, 5);
    // Three recoveries fall in the window, two of them completed, which gives a rate of 2/3.
    EXPECT_EQ(metrics.breaksTaken, 3);
    EXPECT_DOUBLE_EQ(metrics.breakCompletionRate, 2.0 / 3.0);

    // Each bucket is stamped at local midnight, and two sessions on one day add up: 1000 + 200 =
    // 1200.
    const std::vector<DailyFocusBucket> expected {
        { local(2026, 3, 25), 600 },
        { local(2026, 3, 26), 0 },
        { local(2026, 3, 27), 1200 },
        { local(2026, 3, 28), 2400 },
        { local(2026, 3, 29), 90 },
        { local(2026, 3, 30), 0 },
        { local(2026, 3, 31), 1800 },
    };
    EXPECT_EQ(metrics.dailyFocus, expected);
    // The day the clocks go forward is 23 hours long.
    EXPECT_EQ(metrics.dailyFocus[5].date - metrics.dailyFocus[4].date, 23 * 3600);

    ASSERT_NE(result.longestSession, nullptr);
    EXPECT_EQ(result.longestSession->durationSeconds, 2400);
}

// Sessions shorter than 120 seconds still count in sessionCount but can never be the longest
// session; 119.9 is rejected and exactly 120 is accepted.
TEST_F(StatisticsServiceTest, TheLongestSessionMustLastAtLeastTwoMinutes)
{
    struct Case {
        std::vector<double> durations;
        std::optional<double> longest;
    };
    const Case cases[] = {
        { { 30, 90 }, std::nullopt },
        { { 119.9 }, std::nullopt },
        { { 30, 120 }, 120 },
        { {}, std::nullopt },
    };
    for (const Case& c : cases) {
        // Each case gets its own store so that sessions from earlier cases do not add up. The
        // inserts are never saved, so weeklyMetrics must read pending objects from the context.
        TestStore store;
        store.open();
        for (double duration : c.durations)
            store.context().insert(
                std::make_shared<StoredFocusSession>(QUuid::createUuid(), clock.now() - 3600, std::nullopt,
                    QStringLiteral("com.example"), QStringLiteral("Example"), duration, 0, AppCategory::deepWork));
        const auto result = StatisticsService::weeklyMetrics(store.context(), clock);
        EXPECT_EQ(result.metrics.sessionCount, static_cast<int>(c.durations.size()));
        EXPECT_EQ(result.longestSession ? std::optional<double>(result.longestSession->durationSeconds) : std::nullopt,
            c.longest);
    }
}

// An empty week still yields seven zero buckets and a completion rate of 0 rather than a division
// by zero, while WeeklyMetrics::empty() has no buckets at all.
TEST_F(StatisticsServiceTest, AnEmptyWeekHasSevenZeroBucketsWhileEmptyHasNone)
{
    const auto result = StatisticsService::weeklyMetrics(m_store.context(), clock);
    EXPECT_EQ(result.metrics.breaksTaken, 0);
    EXPECT_EQ(result.metrics.breakCompletionRate, 0);
    ASSERT_EQ(result.metrics.dailyFocus.size(), 7u);
    EXPECT_EQ(result.metrics.dailyFocus.front().date, local(2026, 3, 25));
    EXPECT_EQ(result.metrics.dailyFocus.back().date, local(2026, 3, 31));
    EXPECT_TRUE(WeeklyMetrics::empty().dailyFocus.empty());
    EXPECT_EQ(WeeklyMetrics::empty().totalFocusSeconds, 0);
}
