#pragma once

#include "model/ActivitySnapshot.h"

#include <functional>
#include <optional>

// The activity monitor as AppState drives it: one sample per tick, the rests it measured, and a request
// for an immediate tick after activation, sleep, wake, lock and unlock. The real implementation adapts
// the sensing layer's ActivityMonitor (ActivityMonitorSampler).
class ActivitySampling {
public:
    virtual ~ActivitySampling() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void sample() = 0;
    virtual const ActivitySnapshot& snapshot() const = 0;
    virtual bool isGlobalMonitoringActive() const = 0;
    // After a permission change: global counting when allowed, else the application's own events.
    virtual void refreshInputMonitoring() = 0;
    // The finished rest (sleep or lock) not yet consumed, in seconds; taking it clears it.
    virtual std::optional<double> takePendingRestDuration() = 0;
    // Asked for from a later turn of the event loop, never from inside sample().
    virtual void setOnNeedsEvaluation(std::function<void()> callback) = 0;
};
