#pragma once

#include "sensing/InputEventSource.h"

#include <QString>
#include <functional>
#include <optional>

// An application as the desktop reports it. The identifier is untrusted until checked.
struct RunningApplication {
    std::optional<QString> bundleIdentifier;
    std::optional<QString> localizedName;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// Receives the desktop's notices, on the main thread.
class SensingObserver {
public:
    virtual ~SensingObserver() = default;
    // An application came to the front; none when the notice named no application.
    virtual void applicationActivated(const std::optional<RunningApplication>& application) = 0;
    virtual void systemWillSleep() = 0;
    virtual void systemDidWake() = 0;
    virtual void screenLocked() = 0;
    virtual void screenUnlocked() = 0;
};

// The desktop facts the activity monitor samples: the application in front, pointer movement, power
// and lock notices, and the events of this application's own windows for when global input counting
// is not available. It reports facts; the activity monitor interprets them.
class SensingBackend {
public:
    using LocalInputHandler = std::function<void(InputEventKind)>;

    virtual ~SensingBackend() = default;

    // None when no application is in front.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // Seconds since the pointer last moved; none when the session cannot tell.
    virtual std::optional<double> secondsSincePointerMoved() const = 0;

    // One observer at a time; nullptr removes it.
    virtual void setObserver(SensingObserver* observer) = 0;

    // Counts key presses, clicks and scrolls delivered to this application's own windows.
    virtual void installLocalInputMonitor(LocalInputHandler handler) = 0;
    virtual void removeLocalInputMonitor() = 0;
};
