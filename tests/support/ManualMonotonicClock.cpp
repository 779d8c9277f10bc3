/*
 * Answers either its own counter, which only advance() moves, or, while following a ManualClock, a
 * 1000-hour base plus that clock's seconds since the reference date.
 */
#include "support/ManualMonotonicClock.h"

#include "support/ManualClock.h"

MonotonicClock::TimePoint ManualMonotonicClock::now() const
{
    if (m_follow) {
        auto sinceReference = std::chrono::duration<double>(m_follow->now().secondsSinceReferenceDate);
        return TimePoint(std::chrono::hours(1000)) + std::chrono::duration_cast<Duration>(sinceReference);
    }
    return m_now;
}

void ManualMonotonicClock::advance(double seconds)
{
    // While following, now() ignores this counter.
    m_now += std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}
