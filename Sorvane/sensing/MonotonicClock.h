#pragma once

#include <chrono>

// Time for throttles and back-offs: it never jumps when the wall clock is set, and tests replace it.
class MonotonicClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~MonotonicClock() = default;
    virtual TimePoint now() const = 0;

    static const MonotonicClock& system();
};
