#pragma once

#include "model/ActivitySnapshot.h"
#include "sensing/ActivityMonitoring.h"
#include "sensing/EngagementEvaluator.h"
#include "sensing/EventRateTracker.h"
#include "sensing/GlobalInputMonitor.h"
#include "sensing/IdleInputGate.h"
#include "sensing/SensingBackend.h"

#include <QObject>
#include <deque>
#include <functional>
#include <optional>

class AppCategorySource;
class Clock;
class InputEventSource;
class MonotonicClock;

// Gathers everything the engines know about the user into one ActivitySnapshot: the application in
// front, active use or passive presence, lock and sleep, input rates, app switches, and the stretch
// spent in work applications. It also measures rests (sleep or lock) for its owner.
//
// Input is counted globally through the input source when the session allows it, otherwise through
// the desktop backend's monitor of this application's own windows. Everything runs on the main
// thread; input handlers and evaluation requests are queued on it, so counting input never runs a
// tick directly.
class ActivityMonitor final : public ActivityMonitoring, private SensingObserver {
public:
    static constexpr double pointerMovementCountsWithin = 5;
    static constexpr double inputRecencyThreshold = 60;
    static constexpr double webAppInputRecencyThreshold = 90;
    static constexpr double shortInputStretch = 45;
    static constexpr double appSwitchWindow = 3600;
    // What is frontmost while the session is locked.
    static constexpr const char* lockScreenBundleID = "com.apple.loginwindow";
    static constexpr double rateSmoothingAlpha = 0.3;

    // Every argument must outlive the monitor.
    ActivityMonitor(SensingBackend& backend, InputEventSource& input, const AppCategorySource& categories,
        const Clock& clock, const MonotonicClock& monotonic = MonotonicClock::system());
    ~ActivityMonitor() override;

    ActivityMonitor(const ActivityMonitor&) = delete;
    ActivityMonitor& operator=(const ActivityMonitor&) = delete;

    const ActivitySnapshot& snapshot() const override { return m_snapshot; }
    // Registers for the desktop's notices, starts counting input and takes one sample. Once per run.
    void start() override;
    void stop() override;
    // Builds a new snapshot from the desktop's present state.
    void sample();
    // Re-reads the permissions and switches between global and local counting.
    void refreshInputMonitoring();

    bool isRunning() const { return m_isRunning; }
    bool isGlobalMonitoringActive() const { return m_isGlobalMonitoringActive; }

    // The longest finished rest not yet taken by the owner, in seconds.
    std::optional<double> pendingRestDuration() const { return m_pendingRestDuration; }
    std::optional<double> takePendingRestDuration();
    std::optional<double> lastObservedRestDuration() const { return m_lastObservedRestDuration; }

    // Asked, through a queued task, after activation, sleep, wake, lock and unlock.
    std::function<void()> onNeedsEvaluation;

private:
    void applicationActivated(const std::optional<RunningApplication>& application) override;
    void systemWillSleep() override;
    void systemDidWake() override;
    void screenLocked() override;
    void screenUnlocked() override;

    bool startGlobalMonitor();
    void installLocalEventMonitors();
    void removeLocalEventMonitors();
    void recordLocalInput(EventRateTracker& tracker);
    void updateWorkAppTracking(const std::optional<QString>& bundleID, bool isWorkApp, Date now);
    void beginRest();
    void endRestIfResumed();
    void requestEvaluation();
    // Runs the task on the main thread later, unless the monitor is gone by then.
    void post(std::function<void()> task);

    SensingBackend& m_backend;
    InputEventSource& m_input;
    const AppCategorySource& m_categories;
    const Clock& m_clock;

    ActivitySnapshot m_snapshot;
    bool m_isGlobalMonitoringActive { false };
    bool m_isRunning { false };
    bool m_hasLocalMonitor { false };
    GlobalInputMonitor m_globalInputMonitor;
    EventRateTracker m_keyboardTracker;
    EventRateTracker m_mouseTracker;
    std::deque<Date> m_appSwitchTimestamps;
    std::optional<QString> m_lastForegroundBundleID;
    bool m_isScreenLocked { false };
    bool m_isSystemSleeping { false };
    std::optional<Date> m_restBeganAt;
    std::optional<double> m_pendingRestDuration;
    Date m_lastUserInputAt;
    std::optional<double> m_lastObservedRestDuration;
    std::optional<QString> m_trackedWorkAppBundleID;
    std::optional<Date> m_workAppForegroundSince;
    EngagementEvaluator m_engagementEvaluator;
    IdleInputGate m_idleInputGate;
    bool m_previousPassivelyPresent { false };
    std::optional<Date> m_activeInputBeganAt;
    double m_smoothedKeyboardRate { 0 };
    double m_smoothedMouseRate { 0 };

    // Declared last so that it goes first: queued tasks die with it.
    QObject m_taskContext;
};
