/*
 * Builds each ActivitySnapshot in sample(), which reads the frontmost application, input recency,
 * the work-app stretch and smoothed input rates, and hands them to the engagement evaluator.
 * Desktop notices (activation, sleep, wake, lock, unlock) arrive through the backend observer;
 * they update lock, sleep and rest state, resample, and queue an evaluation request. Input reaches
 * m_lastUserInputAt from the global monitor or from local window monitors, and both paths post the
 * write through m_taskContext. start attaches the observer and picks an input source; stop undoes
 * both, and the destructor calls stop.
 */
#include "sensing/ActivityMonitor.h"

#include "engines/AppCategorySource.h"
#include "engines/SmartWorkClassifier.h"
#include "model/Clock.h"
#include "sensing/BundleIdentifier.h"

ActivityMonitor::ActivityMonitor(SensingBackend& backend, InputEventSource& input, const AppCategorySource& categories,
    const Clock& clock, const MonotonicClock& monotonic)
    : m_backend(backend)
    , m_input(input)
    , m_categories(categories)
    , m_clock(clock)
    , m_globalInputMonitor(input, clock, monotonic)
    , m_keyboardTracker(clock.now())
    , m_mouseTracker(clock.now())
    , m_lastUserInputAt(clock.now())
{
    m_snapshot.lastUserInputAt = m_lastUserInputAt;
    m_snapshot.lastActivityAt = m_lastUserInputAt;
}

ActivityMonitor::~ActivityMonitor()
{
    stop();
}

std::optional<double> ActivityMonitor::takePendingRestDuration()
{
    // Hands the rest over once: the member is cleared, so a second call yields nullopt until
    // another rest ends.
    return std::exchange(m_pendingRestDuration, std::nullopt);
}

void ActivityMonitor::post(std::function<void()> task)
{
    // The task runs on a later pass of the event loop; because m_taskContext is the context
    // object, Qt discards the queued call if the monitor is destroyed first.
    QMetaObject::invokeMethod(&m_taskContext, std::move(task), Qt::QueuedConnection);
}

void ActivityMonitor::requestEvaluation()
{
    post([this] {
        if (onNeedsEvaluation)
            onNeedsEvaluation();
    });
}

bool ActivityMonitor::startGlobalMonitor()
{
    // The global monitor's callback only posts, so the timestamp itself is written through the
    // queued task context.
    return m_globalInputMonitor.start([this] { post([this] { m_lastUserInputAt = m_clock.now(); }); });
}

void ActivityMonitor::start()
{
    if (m_isRunning)
        return;
    m_isRunning = true;
    m_backend.setObserver(this);
    // After start only one source counts input: local monitors are removed when global monitoring
    // runs and installed when it doesn't.
    m_isGlobalMonitoringActive = startGlobalMonitor();
    if (m_isGlobalMonitoringActive)
        removeLocalEventMonitors();
    else
        installLocalEventMonitors();
    // One sample right away, so the snapshot is current before the first notice or tick.
    sample();
}

void ActivityMonitor::stop()
{
    if (!m_isRunning)
        return;
    m_isRunning = false;
    m_globalInputMonitor.stop();
    m_isGlobalMonitoringActive = false;
    removeLocalEventMonitors();
    m_backend.setObserver(nullptr);
}

void ActivityMonitor::refreshInputMonitoring()
{
    // Falls back to local counting first, so input keeps being counted if access was withdrawn or
    // the global start fails.
    m_globalInputMonitor.stop();
    m_isGlobalMonitoringActive = false;
    installLocalEventMonitors();
    if (!GlobalInputMonitor::isAccessAvailable(m_input))
        return;
    // Local counting stays in place until the global source is known to run.
    m_isGlobalMonitoringActive = startGlobalMonitor();
    if (m_isGlobalMonitoringActive)
        removeLocalEventMonitors();
}

void ActivityMonitor::installLocalEventMonitors()
{
    if (m_hasLocalMonitor)
        return;
    m_hasLocalMonitor = true;
    m_backend.installLocalInputMonitor([this](InputEventKind kind) {
        // Key events feed the keyboard tracker and every other kind feeds the mouse tracker; both
        // trackers are members, so the captured reference outlives the posted task.
        EventRateTracker& tracker = kind == InputEventKind::key ? m_keyboardTracker : m_mouseTracker;
        post([this, &tracker] { recordLocalInput(tracker); });
    });
}

void ActivityMonitor::removeLocalEventMonitors()
{
    if (!m_hasLocalMonitor)
        return;
    m_hasLocalMonitor = false;
    m_backend.removeLocalInputMonitor();
}

void ActivityMonitor::recordLocalInput(EventRateTracker& tracker)
{
    Date now = m_clock.now();
    tracker.record(now);
    m_lastUserInputAt = now;
}

void ActivityMonitor::sample()
{
    Date now = m_clock.now();

    // Reading without touching anything still moves the pointer now and then; while passively
    // present that must not turn into fresh input.
    if (!m_previousPassivelyPresent) {
        std::optional<double> sincePointerMoved = m_backend.secondsSincePointerMoved();
        // Example: a pointer moved 3 s ago (under 5) sets the last input to now; one moved 7 s ago
        // leaves it unchanged.
        if (sincePointerMoved && *sincePointerMoved < pointerMovementCountsWithin)
            m_lastUserInputAt = now;
    }

    std::optional<QString> bundleID;
    std::optional<QString> appName;
    if (m_isScreenLocked) {
        // The desktop keeps reporting the last window behind the lock screen; the lock screen is what
        // is in front, and it is no work app.
        bundleID = QString::fromLatin1(lockScreenBundleID);
    } else if (std::optional<RunningApplication> front = m_backend.frontmostApplication()) {
        // A rejected identifier leaves bundleID empty, while the application's name is still
        // reported.
        if (std::optional<QString> accepted = BundleIdentifier::accepted(front->bundleIdentifier))
            bundleID = SmartWorkClassifier::normalizedBundleID(*accepted);
        appName = front->localizedName;
    }

    // Web apps get 90 s before input counts as stale, the others 60 s.
    double threshold
        = (bundleID && SmartWorkClassifier::isWebApp(*bundleID)) ? webAppInputRecencyThreshold : inputRecencyThreshold;
    double secondsSinceInput = now - m_lastUserInputAt;
    bool recent = m_idleInputGate.update(secondsSinceInput, threshold);

    // m_activeInputBeganAt marks the start of the current run of recent input. shortStretch holds
    // with no run or a run under 45 s: input recent since 30 s ago gives true, since 50 s ago
    // false.
    if (!recent)
        m_activeInputBeganAt.reset();
    else if (!m_activeInputBeganAt)
        m_activeInputBeganAt = now;
    bool shortStretch = !m_activeInputBeganAt || now - *m_activeInputBeganAt < shortInputStretch;

    bool isWorkApp = bundleID && SmartWorkClassifier::isWorkApp(*bundleID, m_categories);
    // Tracking is updated before the duration is read, so the first work-app sample reports 0 s
    // rather than nothing.
    updateWorkAppTracking(bundleID, isWorkApp, now);
    std::optional<double> workDuration;
    if (m_workAppForegroundSince)
        workDuration = now - *m_workAppForegroundSince;

    EngagementEvaluator::Engagement engagement = m_engagementEvaluator.evaluate({
        .locked = m_isScreenLocked,
        .sleeping = m_isSystemSleeping,
        .recent = recent,
        .isWorkApp = isWorkApp,
        .workStretch = workDuration,
        .wasPassive = m_previousPassivelyPresent,
        .shortStretch = shortStretch,
    });
    // Kept for the next sample, which uses it both to skip the pointer check and as the
    // evaluator's wasPassive.
    m_previousPassivelyPresent = engagement.isPassivelyPresent;

    // Rates come from whichever source is counting.
    EventRateTracker& keyboard
        = m_isGlobalMonitoringActive ? m_globalInputMonitor.keyboardTracker() : m_keyboardTracker;
    EventRateTracker& mouse = m_isGlobalMonitoringActive ? m_globalInputMonitor.mouseTracker() : m_mouseTracker;
    // Exponential smoothing with alpha 0.3: a raw 100 per minute over a previous 40 gives 0.3·100
    // + 0.7·40 = 58.
    m_smoothedKeyboardRate
        = rateSmoothingAlpha * keyboard.rate(now) + (1 - rateSmoothingAlpha) * m_smoothedKeyboardRate;
    m_smoothedMouseRate = rateSmoothingAlpha * mouse.rate(now) + (1 - rateSmoothingAlpha) * m_smoothedMouseRate;

    m_snapshot.foregroundBundleID = std::move(bundleID);
    m_snapshot.foregroundAppName = std::move(appName);
    m_snapshot.isUserActive = engagement.isUserActive;
    m_snapshot.isPassivelyPresent = engagement.isPassivelyPresent;
    m_snapshot.isScreenLocked = m_isScreenLocked;
    m_snapshot.isSystemSleeping = m_isSystemSleeping;
    m_snapshot.keyboardEventsPerMinute = m_smoothedKeyboardRate;
    m_snapshot.mouseEventsPerMinute = m_smoothedMouseRate;
    // The deque is pruned only in applicationActivated, so this is the count as of the last
    // switch.
    m_snapshot.appSwitchCountLastHour = static_cast<int>(m_appSwitchTimestamps.size());
    m_snapshot.lastUserInputAt = m_lastUserInputAt;
    m_snapshot.lastActivityAt = m_lastUserInputAt;
    m_snapshot.hasRecentInput = recent;
    m_snapshot.workAppForegroundDuration = workDuration;
}

void ActivityMonitor::updateWorkAppTracking(const std::optional<QString>& bundleID, bool isWorkApp, Date now)
{
    if (isWorkApp && bundleID) {
        // Moving between work apps continues the stretch.
        if (!m_workAppForegroundSince)
            m_workAppForegroundSince = now;
        m_trackedWorkAppBundleID = bundleID;
        return;
    }
    // A utility app in front neither extends nor ends the stretch; any other non-work app, or none
    // at all, ends it.
    if (bundleID && SmartWorkClassifier::isUtilityApp(*bundleID))
        return;
    m_trackedWorkAppBundleID.reset();
    m_workAppForegroundSince.reset();
}

void ActivityMonitor::applicationActivated(const std::optional<RunningApplication>& application)
{
    if (!application)
        return;
    std::optional<QString> bundleID = BundleIdentifier::accepted(application->bundleIdentifier);
    if (bundleID)
        bundleID = SmartWorkClassifier::normalizedBundleID(*bundleID);
    // Only a change of application counts as a switch; reactivating the same one, or two rejected
    // identifiers (both nullopt) in a row, adds nothing.
    if (bundleID != m_lastForegroundBundleID) {
        Date now = m_clock.now();
        m_appSwitchTimestamps.push_back(now);
        // The whole list, not just its front: after the wall clock is set back, old entries can sit
        // behind newer ones.
        std::erase_if(m_appSwitchTimestamps, [&](Date at) { return at <= now - appSwitchWindow; });
        m_lastForegroundBundleID = std::move(bundleID);
    }
    // Every activation resamples and asks for evaluation, even without a switch.
    sample();
    requestEvaluation();
}

void ActivityMonitor::systemWillSleep()
{
    m_isSystemSleeping = true;
    // beginRest keeps the earlier start, so the rest runs from the first of sleep and lock.
    beginRest();
    sample();
    requestEvaluation();
}

void ActivityMonitor::systemDidWake()
{
    m_isSystemSleeping = false;
    endRestIfResumed();
    sample();
    requestEvaluation();
}

void ActivityMonitor::screenLocked()
{
    m_isScreenLocked = true;
    beginRest();
    sample();
    requestEvaluation();
}

void ActivityMonitor::screenUnlocked()
{
    m_isScreenLocked = false;
    endRestIfResumed();
    sample();
    requestEvaluation();
}

void ActivityMonitor::beginRest()
{
    if (!m_restBeganAt)
        m_restBeganAt = m_clock.now();
}

void ActivityMonitor::endRestIfResumed()
{
    // Lock and sleep arrive in any order; the rest lasts until both are over.
    if (m_isSystemSleeping || m_isScreenLocked || !m_restBeganAt)
        return;
    double elapsed = m_clock.now() - *m_restBeganAt;
    // The pending value keeps the longest rest since the owner last took it: rests of 300 s and
    // then 120 s leave 300 pending, while the last observed becomes 120.
    m_pendingRestDuration = std::max(m_pendingRestDuration.value_or(0), elapsed);
    m_lastObservedRestDuration = elapsed;
    m_restBeganAt.reset();
}
