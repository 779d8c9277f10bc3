/*
 * Tests that MetricsService keeps exactly one counter row in the store. The service takes a clock,
 * is given a model context, and must load() before any record call changes anything; after that
 * each record adds one to a counter and writes the row through with the clock time as
 * lastUpdatedAt. storedRows reopens the store before reading so the assertions see persisted data
 * rather than the service's in-memory cache.
 */
#include "persistence/ModelContext.h"
#include "persistence/StoredMetrics.h"
#include "services/MetricsService.h"
#include "support/DatePrinter.h"
#include "support/ManualClock.h"
#include "support/StoreFixtures.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::shared_ptr<StoredMetrics>> storedRows(TestStore& store)
{
    // A fresh connection sees only what was written.
    store.open();
    auto rows = store.context().fetch<StoredMetrics>();
    // A failed fetch fails the test and is turned into an empty list, so the callers' size
    // assertions fail instead of dereferencing an empty optional.
    EXPECT_TRUE(rows);
    return rows ? *rows : std::vector<std::shared_ptr<StoredMetrics>> {};
}

class MetricsServiceTest : public testing::Test {
protected:
    // A fixed start time lets lastUpdatedAt be compared exactly with clock.now().
    ManualClock clock { Date::fromReference(800'000'000) };
    TestStore store;
};

}

TEST_F(MetricsServiceTest, AnEmptyStoreGetsOneZeroRowThatTheNextStartReuses)
{
    store.open();
    {
        // The service lives only in this block, so the row checked below is the one left after it
        // is destroyed.
        MetricsService service(clock);
        service.setModelContext(&store.context());
        service.load();
        ASSERT_TRUE(service.cached());
    }
    auto rows = storedRows(store);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->id, QStringLiteral("metrics"));
    EXPECT_EQ(rows[0]->promptsDelivered + rows[0]->promptsAccepted + rows[0]->promptsSnoozed + rows[0]->promptsDismissed
            + rows[0]->recoveriesCompleted,
        0);
    EXPECT_EQ(rows[0]->lastUpdatedAt, clock.now());

    // A second service loading 60 s later must find the existing row: after one accept there is
    // still one row and promptsAccepted is 1, so load reused it rather than inserting another zero
    // row.
    clock.advance(60);
    MetricsService again(clock);
    again.setModelContext(&store.context());
    again.load();
    again.recordPromptAccepted();
    rows = storedRows(store);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->promptsAccepted, 1);
}

TEST_F(MetricsServiceTest, EachRecordAddsOneToItsCounterAndStampsTheTime)
{
    store.open();
    MetricsService service(clock);
    service.setModelContext(&store.context());
    service.load();

    service.recordPromptDelivered();
    service.recordPromptDelivered();
    service.recordPromptAccepted();
    // The clock moves only before each snooze, so the three snoozes land 30 s after the start and
    // the later records share that time; lastUpdatedAt must equal it.
    for (int i = 0; i < 3; ++i) {
        clock.advance(10);
        service.recordPromptSnoozed();
    }
    service.recordPromptDismissed();
    service.recordRecoveryCompleted();
    const Date last = clock.now();

    const auto rows = storedRows(store);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->promptsDelivered, 2);
    EXPECT_EQ(rows[0]->promptsAccepted, 1);
    EXPECT_EQ(rows[0]->promptsSnoozed, 3);
    EXPECT_EQ(rows[0]->promptsDismissed, 1);
    EXPECT_EQ(rows[0]->recoveriesCompleted, 1);
    EXPECT_EQ(rows[0]->lastUpdatedAt, last);
}

TEST_F(MetricsServiceTest, WithoutAStoreOrBeforeLoadNothingIsCounted)
{
    // Without a model context load caches nothing; with a context but no load the record below
    // writes no row, so load is the required first call.
    MetricsService detached(clock);
    detached.load();
    detached.recordPromptDelivered();
    EXPECT_FALSE(detached.cached());

    store.open();
    MetricsService unloaded(clock);
    unloaded.setModelContext(&store.context());
    unloaded.recordPromptDelivered();
    EXPECT_TRUE(storedRows(store).empty());
}

TEST_F(MetricsServiceTest, AnUnreadableStoreKeepsItsRowAndCountsNothing)
{
    store.open();
    {
        MetricsService first(clock);
        first.setModelContext(&store.context());
        first.load();
        first.recordPromptSnoozed();
    }
    // Reopen with failing reads: load caches nothing and the snooze below neither overwrites nor
    // adds, so once reads work again the row still holds the single snooze from the first service.
    store.open();
    store.setReadsFail(true);
    MetricsService service(clock);
    service.setModelContext(&store.context());
    service.load();
    EXPECT_FALSE(service.cached());
    service.recordPromptSnoozed();
    store.setReadsFail(false);

    const auto rows = storedRows(store);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->promptsSnoozed, 1);
}
