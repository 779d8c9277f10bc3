/*
 * Supplies one process-wide monotonic clock backed by std::chrono::steady_clock, created on first
 * use.
 */
#include "sensing/MonotonicClock.h"

namespace {

class SteadyClock final : public MonotonicClock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

}

const MonotonicClock& MonotonicClock::system()
{
    static const SteadyClock clock;
    return clock;
}
