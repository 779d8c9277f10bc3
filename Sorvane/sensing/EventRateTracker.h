#pragma once

#include "model/Date.h"

#include <cstdint>
#include <mutex>
#include <vector>

// Counts events in a sliding window of fixed buckets and reads them as events per minute. Input
// handlers record from the event source while sampling reads rates, so every call takes the tracker's
// own lock; it is held only for the one call.
class EventRateTracker {
public:
    // bucketDuration is raised to at least 0.1 s; the window holds ceil(window / bucketDuration)
    // buckets, at least one. The window starts empty: the present moment lies in the newest bucket.
    EventRateTracker(Date now, double window = 60, double bucketDuration = 1);

    EventRateTracker(const EventRateTracker&) = delete;
    EventRateTracker& operator=(const EventRateTracker&) = delete;

    // Counts one event in the newest bucket. A date before the newest bucket's end moves nothing, so
    // a late event is still counted as current.
    void record(Date at);
    // Events per minute over the whole window, after moving the window up to `at`.
    double rate(Date at);

    int bucketCount() const { return m_bucketCount; }
    double bucketDuration() const { return m_bucketDuration; }

private:
    void rotate(Date now);
    Date newestBucketStartHolding(Date now) const;

    std::mutex m_lock;
    // Ring buffer: m_counts[m_oldestIndex] is the oldest bucket.
    std::vector<std::int64_t> m_counts;
    std::size_t m_oldestIndex { 0 };
    std::int64_t m_totalCount { 0 };
    Date m_oldestBucketStart;
    double m_bucketDuration { 1 };
    int m_bucketCount { 1 };
};
