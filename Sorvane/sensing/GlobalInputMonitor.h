#pragma once

#include "sensing/EventRateTracker.h"
#include "sensing/InputEventSource.h"
#include "sensing/MonotonicClock.h"

#include <chrono>
#include <functional>
#include <optional>

class Clock;

// Counts key presses, clicks and scrolls in every application through a listen-only input source,
// and tells its owner, at most four times a second, that input happened.
class GlobalInputMonitor {
public:
    // A refused source is not asked again for this long, by any monitor of the process.
    static constexpr std::chrono::seconds sourceRetryBackoff { 60 };
    static constexpr std::chrono::milliseconds activityNotifyMinInterval { 250 };

    // The source and the clocks must outlive the monitor.
    GlobalInputMonitor(
        InputEventSource& source, const Clock& clock, const MonotonicClock& monotonic = MonotonicClock::system());
    ~GlobalInputMonitor();

    GlobalInputMonitor(const GlobalInputMonitor&) = delete;
    GlobalInputMonitor& operator=(const GlobalInputMonitor&) = delete;

    // Answers whether the source is running. While it runs, a new handler is ignored; otherwise the
    // handler is kept even when the start fails, so a later start can reuse it.
    bool start(std::function<void()> onActivity);
    void stop();
    bool isRunning() const { return m_running; }

    // One event from the source. Runs on the main thread; constant work per event.
    void handle(InputEventKind kind);

    EventRateTracker& keyboardTracker() { return m_keyboardTracker; }
    EventRateTracker& mouseTracker() { return m_mouseTracker; }

    // Trust and input access allow starting the source (the back-off aside).
    static bool isAccessAvailable(const InputEventSource& source);
    // Asks the system for input access when it is not granted yet.
    static void requestInputMonitoringAccess(InputEventSource& source);
    // The same request, then whether access is granted.
    static bool ensureInputMonitoringAccess(InputEventSource& source);

    // The back-off is process-wide state; tests start from a clean slate.
    static void resetSourceBackoff();

private:
    static bool accessAllowsStart(const InputEventSource& source);

    InputEventSource& m_source;
    const Clock& m_clock;
    const MonotonicClock& m_monotonic;
    EventRateTracker m_keyboardTracker;
    EventRateTracker m_mouseTracker;
    std::function<void()> m_onActivity;
    std::optional<MonotonicClock::TimePoint> m_lastActivityNotifyAt;
    bool m_running { false };

    static std::optional<MonotonicClock::TimePoint> s_lastSourceRefusalAt;
};
