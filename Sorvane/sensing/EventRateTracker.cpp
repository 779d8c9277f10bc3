#include "sensing/EventRateTracker.h"

#include <algorithm>
#include <cmath>

EventRateTracker::EventRateTracker(Date now, double window, double bucketDuration)
    : m_bucketDuration(std::max(bucketDuration, 0.1))
{
    m_bucketCount = std::max(1, static_cast<int>(std::ceil(window / m_bucketDuration)));
    m_counts.assign(static_cast<std::size_t>(m_bucketCount), 0);
    // Start with the present in the newest bucket so that nothing older than the window is ever
    // counted; anchoring the oldest bucket at the present would keep the first minute's events for
    // almost two minutes.
    m_oldestBucketStart = newestBucketStartHolding(now) - (m_bucketCount - 1) * m_bucketDuration;
}

void EventRateTracker::record(Date at)
{
    std::scoped_lock guard(m_lock);
    rotate(at);
    std::size_t newest = (m_oldestIndex + m_counts.size() - 1) % m_counts.size();
    ++m_counts[newest];
    ++m_totalCount;
}

double EventRateTracker::rate(Date at)
{
    std::scoped_lock guard(m_lock);
    rotate(at);
    double windowLength = m_bucketCount * m_bucketDuration;
    if (windowLength <= 0)
        return 0;
    return static_cast<double>(m_totalCount) * 60.0 / windowLength;
}

Date EventRateTracker::newestBucketStartHolding(Date now) const
{
    return Date::fromReference(std::floor(now.secondsSinceReferenceDate / m_bucketDuration) * m_bucketDuration);
}

void EventRateTracker::rotate(Date now)
{
    double windowLength = m_bucketCount * m_bucketDuration;
    Date newestStart = m_oldestBucketStart + (m_bucketCount - 1) * m_bucketDuration;
    if (now >= newestStart + windowLength) {
        // Every bucket would drop out: reset in one step instead of walking the whole window.
        std::fill(m_counts.begin(), m_counts.end(), 0);
        m_oldestIndex = 0;
        m_totalCount = 0;
        m_oldestBucketStart = newestBucketStartHolding(now) - (m_bucketCount - 1) * m_bucketDuration;
        return;
    }
    while (now >= m_oldestBucketStart + windowLength) {
        std::int64_t& oldest = m_counts[m_oldestIndex];
        m_totalCount = std::max<std::int64_t>(0, m_totalCount - oldest);
        oldest = 0; // reused as the new newest bucket
        m_oldestIndex = (m_oldestIndex + 1) % m_counts.size();
        m_oldestBucketStart += m_bucketDuration;
    }
}
