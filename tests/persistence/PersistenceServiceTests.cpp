/*
 * Tests PersistenceService, which runs ModelContext saves with failure accounting and prunes old
 * history against a ManualClock. Each save names an operation, and failures are tracked per
 * streak. A failure raises the consecutive-failure count and logs a warning carrying that count.
 * The third failure in a row also logs one critical fault line and calls the optional callback,
 * and a success resets the count. LogCapture collects messages from the persistence logging
 * category so exact lines can be compared, and the pruning fixture pins a time zone so
 * calendar-day cutoffs differ from fixed 86400-second spans.
 */
#include "persistence/ModelContext.h"
#include "persistence/PersistenceService.h"
#include "persistence/StoredDailySummary.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/StoreFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Keeps only messages of the given Qt severity, in the order they were logged.
std::vector<QString> texts(const LogCapture& log, QtMsgType type)
{
    std::vector<QString> result;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.type == type)
            result.push_back(entry.message);
    }
    return result;
}

const QString readOnly = QStringLiteral("attempt to write a readonly database");

// The warning expected for the count-th consecutive failure of the "settings" operation.
QString saveFailedLine(int count)
{
    return QStringLiteral("Persistence save failed (settings): %1 [consecutive: %2]").arg(readOnly).arg(count);
}

const QString faultLine
    = QStringLiteral("Persistence has failed 3 times in a row \u2014 local history may be silently falling behind.");

class PersistenceServiceTest : public testing::Test {
protected:
    void SetUp() override { m_store.open(); }

    // Leaves one change pending so that every save has something to write.
    void makeChange()
    {
        m_store.context().insert(
            std::make_shared<StoredPassedPrompt>(QUuid::createUuid(), clock.now(), RecoveryTriggerLevel::light));
    }

    // clock is declared before service, so it is constructed first and the service's reference is
    // bound to a live object.
    ManualClock clock { ManualClock::localDate(2026, 3, 9, 12) };
    TestStore m_store;
    PersistenceService service { clock };
};

}

TEST_F(PersistenceServiceTest, TheThirdFailureInARowRaisesTheAlarmOnce)
{
    LogCapture log("com.sorvane.app.Persistence");
    int alarms = 0;
    service.setOnRepeatedFailures([&] {
        ++alarms;
        // The alarm comes before the failing save returns, after the fault line.
        EXPECT_EQ(texts(log, QtCriticalMsg).size(), static_cast<size_t>(alarms));
    });
    makeChange();
    m_store.setWritesFail(true);

    // Four failures in a row: the alarm fires on the third only, and the fourth keeps counting
    // without a second alarm.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        auto saved = service.save(m_store.context(), QStringLiteral("settings"));
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().localizedDescription(), QStringLiteral("Failed to save settings: ") + readOnly);
        EXPECT_EQ(saved.error().operation(), QStringLiteral("settings"));
        EXPECT_EQ(service.consecutiveFailures(), attempt);
    }
    EXPECT_EQ(alarms, 1);
    EXPECT_EQ(texts(log, QtWarningMsg),
        (std::vector<QString> { saveFailedLine(1), saveFailedLine(2), saveFailedLine(3), saveFailedLine(4) }));
    EXPECT_EQ(texts(log, QtCriticalMsg), std::vector<QString> { faultLine });
    // The failed saves left the change pending.
    EXPECT_TRUE(m_store.context().hasChanges());

    // A success ends the streak; three more failures raise the alarm again.
    m_store.setWritesFail(false);
    // The pending change from before is finally written, and the count drops to 0.
    ASSERT_TRUE(service.save(m_store.context(), QStringLiteral("settings")));
    EXPECT_EQ(service.consecutiveFailures(), 0);
    makeChange();
    m_store.setWritesFail(true);
    // A fresh streak of three reaches the threshold again, bringing the total to two alarms.
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_FALSE(service.save(m_store.context(), QStringLiteral("settings")));
    EXPECT_EQ(alarms, 2);
}

TEST_F(PersistenceServiceTest, ASuccessInBetweenKeepsTheAlarmSilent)
{
    LogCapture log("com.sorvane.app.Persistence");
    int alarms = 0;
    service.setOnRepeatedFailures([&] { ++alarms; });
    // fail, fail, succeed, fail: the success resets the count at 2, so the streak ends at 1 and
    // never reaches 3.
    const bool failing[] = { true, true, false, true };
    for (bool fail : failing) {
        makeChange();
        m_store.setWritesFail(fail);
        EXPECT_EQ(static_cast<bool>(service.save(m_store.context(), QStringLiteral("settings"))), !fail);
    }
    EXPECT_EQ(service.consecutiveFailures(), 1);
    EXPECT_EQ(alarms, 0);
    EXPECT_TRUE(texts(log, QtCriticalMsg).empty());
}

TEST_F(PersistenceServiceTest, WithoutACallbackTheFaultLineIsStillWritten)
{
    LogCapture log("com.sorvane.app.Persistence");
    makeChange();
    m_store.setWritesFail(true);
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_FALSE(service.save(m_store.context(), QStringLiteral("settings")));
    // The fault line is logged on the third failure even when no callback is set.
    EXPECT_EQ(texts(log, QtCriticalMsg), std::vector<QString> { faultLine });
}

class HistoryPruningTest : public testing::Test {
protected:
    void SetUp() override { m_store.open(); }

    // Subtracts calendar days with QDateTime::addDays, keeping local wall-clock time across the
    // daylight-saving change.
    Date daysAgo(int days) const { return Date::fromQDateTime(clock.now().toQDateTime().addDays(-days)); }

    template<typename T> size_t count()
    {
        auto rows = m_store.context().fetch(FetchDescriptor<T> {});
        EXPECT_TRUE(rows);
        return rows ? rows->size() : 0;
    }

    // The daylight-saving change of 29 March lies inside the pruning window, so whole calendar days
    // and multiples of 86400 s differ by an hour.
    ScopedTimeZone zone { "Europe/Berlin" };
    ManualClock clock { ManualClock::localDate(2026, 9, 15, 9, 30) };
    TestStore m_store;
    PersistenceService service { clock };
};

TEST_F(HistoryPruningTest, DeletesHistoryOlderThanTheCutoffAndKeepsTheRest)
{
    ModelContext& context = m_store.context();
    // Started 181 days ago, ended 179 days ago: selected by its start.
    context.insert(std::make_shared<StoredFocusSession>(QUuid::createUuid(), daysAgo(181), daysAgo(179),
        QStringLiteral("com.example"), QStringLiteral("Example"), 60, 10, AppCategory::deepWork));
    context.insert(std::make_shared<StoredFocusSession>(QUuid::createUuid(), daysAgo(180), std::nullopt,
        QStringLiteral("com.example"), QStringLiteral("Example"), 60, 10, AppCategory::deepWork));
    context.insert(std::make_shared<StoredRecoverySession>(
        QUuid::createUuid(), daysAgo(181), daysAgo(181), RecoveryType::walk, 300, 300, true));
    context.insert(
        std::make_shared<StoredPassedPrompt>(QUuid::createUuid(), daysAgo(181), RecoveryTriggerLevel::recommended));
    context.insert(
        std::make_shared<StoredPassedPrompt>(QUuid::createUuid(), daysAgo(179), RecoveryTriggerLevel::recommended));
    // Half an hour before the cutoff by the calendar, but half an hour after 180 x 86400 s ago.
    context.insert(std::make_shared<StoredReflection>(
        QUuid::createUuid(), daysAgo(180) - 1800, RecoveryType::walk, ReflectionOutcome::same));
    // The summary is 600 days old yet is expected to remain: pruning leaves daily summaries alone.
    context.insert(std::make_shared<StoredDailySummary>(
        QStringLiteral("2024-1-1"), 10, 1, 90, daysAgo(600), std::nullopt, std::nullopt));
    ASSERT_TRUE(context.save());

    LogCapture log("com.sorvane.app.Persistence");
    // Four rows are deleted: the 181-day session, the recovery, the 181-day prompt and the
    // reflection.
    service.pruneHistory(180, context);

    EXPECT_EQ(
        texts(log, QtInfoMsg), std::vector<QString> { QStringLiteral("Pruned 4 history rows older than 180 days") });
    // pruneHistory saves its own deletions, leaving nothing pending.
    EXPECT_FALSE(context.hasChanges());
    m_store.open();
    EXPECT_EQ(count<StoredFocusSession>(), 1u); // the one stamped exactly at the cutoff stays
    EXPECT_EQ(count<StoredRecoverySession>(), 0u);
    EXPECT_EQ(count<StoredPassedPrompt>(), 1u);
    EXPECT_EQ(count<StoredReflection>(), 0u);
    EXPECT_EQ(count<StoredDailySummary>(), 1u);
}

TEST_F(HistoryPruningTest, NothingOldMeansNoSaveAndNoLogLine)
{
    m_store.context().insert(
        std::make_shared<StoredPassedPrompt>(QUuid::createUuid(), daysAgo(179), RecoveryTriggerLevel::recommended));
    ASSERT_TRUE(m_store.context().save());
    // Writes are made to fail, so any save attempt would log and count; the silence and the zero
    // count prove no save was tried.
    m_store.setWritesFail(true);
    LogCapture log("com.sorvane.app.Persistence");
    service.pruneHistory(180, m_store.context());
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_EQ(service.consecutiveFailures(), 0);
}

TEST_F(HistoryPruningTest, AFailedSaveIsLoggedByTheGateAndByThePruning)
{
    m_store.context().insert(
        std::make_shared<StoredPassedPrompt>(QUuid::createUuid(), daysAgo(200), RecoveryTriggerLevel::recommended));
    ASSERT_TRUE(m_store.context().save());
    m_store.setWritesFail(true);
    LogCapture log("com.sorvane.app.Persistence");
    service.pruneHistory(180, m_store.context());
    // Two warnings: first the service's save under the "history pruning" operation, then pruning's
    // own line wrapping the same error.
    EXPECT_EQ(texts(log, QtWarningMsg),
        (std::vector<QString> {
            QStringLiteral("Persistence save failed (history pruning): %1 [consecutive: 1]").arg(readOnly),
            QStringLiteral("History pruning failed: Failed to save history pruning: %1").arg(readOnly),
        }));
    EXPECT_EQ(service.consecutiveFailures(), 1);
}
