#pragma once

#include "sensing/MonotonicClock.h"

#include <chrono>

class ManualClock;

// A monotonic clock for tests. Either it moves only when told, or it follows a ManualClock so that a
// replay needs to step one clock only.
class ManualMonotonicClock final : public MonotonicClock {
public:
    ManualMonotonicClock() = default;
    explicit ManualMonotonicClock(const ManualClock& follow)
        : m_follow(&follow)
    {
    }

    TimePoint now() const override;
    void advance(double seconds);

private:
    const ManualClock* m_follow { nullptr };
    // Starts well after the epoch so that "long ago" is representable.
    TimePoint m_now { std::chrono::hours(1000) };
};
