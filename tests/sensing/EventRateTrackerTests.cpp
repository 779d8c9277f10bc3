/*
 * Checks a sliding-window event counter that groups events into fixed buckets. Each event lands in
 * the bucket that holds its time, a whole bucket drops out once its start is a full window old,
 * and rate reports the remaining count scaled to events per minute. With the default of one-second
 * buckets over sixty seconds, the rate equals the count.
 */
#include "sensing/EventRateTracker.h"

#include <gtest/gtest.h>

namespace {

Date at(double seconds)
{
    return Date::fromReference(seconds);
}

TEST(EventRateTracker, EventsLeaveTheWindowSixtySecondsAfterTheirBucketStarts)
{
    EventRateTracker tracker(at(0));
    ASSERT_EQ(tracker.rate(at(99)), 0);
    for (int i = 0; i < 30; ++i)
        tracker.record(at(100));

    struct {
        double readAt;
        double expected;
    } const cases[] = { { 100.5, 30 }, { 130, 30 }, { 159.9, 30 }, { 160, 0 }, { 200, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "read at " << c.readAt);
        EXPECT_DOUBLE_EQ(tracker.rate(at(c.readAt)), c.expected);
    }
}

// A new tracker counts nothing older than its window, also in its first minute.
TEST(EventRateTracker, NewTrackerForgetsItsFirstEventsAfterOneWindow)
{
    EventRateTracker tracker(at(1000.3));
    for (int i = 0; i < 10; ++i)
        tracker.record(at(1000.3));
    // The bucket holding 1000.3 starts at the whole second 1000, so the ten events leave at 1060
    // and not at 1060.3.
    EXPECT_DOUBLE_EQ(tracker.rate(at(1030)), 10);
    EXPECT_DOUBLE_EQ(tracker.rate(at(1059.9)), 10);
    EXPECT_DOUBLE_EQ(tracker.rate(at(1060)), 0);
    EXPECT_DOUBLE_EQ(tracker.rate(at(1100)), 0);
}

TEST(EventRateTracker, BucketsLeaveOneByOne)
{
    EventRateTracker tracker(at(0));
    tracker.record(at(100));
    tracker.record(at(130.7));
    tracker.record(at(130.2)); // earlier than the newest bucket's end: still the newest bucket
    EXPECT_DOUBLE_EQ(tracker.rate(at(145)), 3);
    // At 160 the bucket from 100 leaves; the two events in the bucket from 130 stay until 190.
    EXPECT_DOUBLE_EQ(tracker.rate(at(160)), 2);
    EXPECT_DOUBLE_EQ(tracker.rate(at(189.9)), 2);
    EXPECT_DOUBLE_EQ(tracker.rate(at(190)), 0);
}

TEST(EventRateTracker, LongGapResetsAndKeepsThePresentInTheNewestBucket)
{
    EventRateTracker tracker(at(0));
    for (int i = 0; i < 5; ++i)
        tracker.record(at(10));
    // After an hour with no records every bucket is gone, and the next record must still land in a
    // bucket for the present, 3610 to 3611.
    EXPECT_DOUBLE_EQ(tracker.rate(at(10 + 3600)), 0);
    tracker.record(at(3610.5));
    EXPECT_DOUBLE_EQ(tracker.rate(at(3610.9)), 1);
    EXPECT_DOUBLE_EQ(tracker.rate(at(3669.9)), 1);
    EXPECT_DOUBLE_EQ(tracker.rate(at(3670)), 0);
}

TEST(EventRateTracker, ReadingADateInThePastChangesNothing)
{
    EventRateTracker tracker(at(500));
    tracker.record(at(500));
    // Reading at 400, before the tracker's start, returns the count and drops nothing, as the
    // later read at 500 shows.
    EXPECT_DOUBLE_EQ(tracker.rate(at(400)), 1);
    EXPECT_DOUBLE_EQ(tracker.rate(at(500)), 1);
}

TEST(EventRateTracker, BucketGeometry)
{
    struct {
        double window;
        double bucketDuration;
        int expectedCount;
        double expectedDuration;
    } const cases[] = {
        { 60, 1, 60, 1 },
        { 60, 0.01, 600, 0.1 },
        { 0.5, 1, 1, 1 },
        { 10, 3, 4, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.window << " bucket " << c.bucketDuration);
        EventRateTracker tracker(at(0), c.window, c.bucketDuration);
        EXPECT_EQ(tracker.bucketCount(), c.expectedCount);
        EXPECT_DOUBLE_EQ(tracker.bucketDuration(), c.expectedDuration);
    }
}

// A single one-second bucket reads its count as a per-minute rate over one second.
TEST(EventRateTracker, RateScalesToTheWindowLength)
{
    EventRateTracker tracker(at(0), 0.5, 1);
    tracker.record(at(0.2));
    tracker.record(at(0.9));
    // The two events are scaled by 60 over the 1 s the bucket covers, not over the 0.5 s window: 2
    // × 60 = 120.
    EXPECT_DOUBLE_EQ(tracker.rate(at(0.95)), 120);
    // At 1.0 the only bucket is a full second old and leaves.
    EXPECT_DOUBLE_EQ(tracker.rate(at(1.0)), 0);
}

}
