#pragma once

#include <functional>

// The repeating timer that drives AppState's tick. A firing may come late by up to the tolerance, which
// lets the system bundle wake-ups. The real implementation is QtTickTimer; tests drive a fake by hand.
class TickTimer {
public:
    virtual ~TickTimer() = default;

    // Replaces any running schedule: from now on `onFire` runs every `interval` seconds.
    virtual void start(double interval, double tolerance, std::function<void()> onFire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};
