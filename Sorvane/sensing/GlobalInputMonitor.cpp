/*
 * Connects an input event source to two rate trackers, keys to the keyboard tracker and clicks and
 * scrolls to the mouse tracker, and throttles activity notifications on the monotonic clock.
 * start() checks trust and access, then the process-wide back-off after a refusal, before it asks
 * the source to start. stop() releases the source and the handler, and the destructor calls it.
 */
#include "sensing/GlobalInputMonitor.h"

#include "model/Clock.h"

// Shared by every monitor: one refusal blocks every start for sourceRetryBackoff, and a successful
// start clears it.
std::optional<MonotonicClock::TimePoint> GlobalInputMonitor::s_lastSourceRefusalAt;

GlobalInputMonitor::GlobalInputMonitor(InputEventSource& source, const Clock& clock, const MonotonicClock& monotonic)
    : m_source(source)
    , m_clock(clock)
    , m_monotonic(monotonic)
    , m_keyboardTracker(clock.now())
    , m_mouseTracker(clock.now())
{
}

GlobalInputMonitor::~GlobalInputMonitor()
{
    stop();
}

bool GlobalInputMonitor::accessAllowsStart(const InputEventSource& source)
{
    switch (source.inputAccess()) {
    case InputAccess::granted:
        return true;
    case InputAccess::denied:
        return false;
    case InputAccess::unknown:
        return source.preflightInputAccess();
    }
    return false;
}

bool GlobalInputMonitor::isAccessAvailable(const InputEventSource& source)
{
    return source.isAccessibilityTrusted() && accessAllowsStart(source);
}

bool GlobalInputMonitor::start(std::function<void()> onActivity)
{
    if (m_running)
        return true;
    m_onActivity = std::move(onActivity);

    // Missing permissions leave the back-off alone, so a start right after they are granted tries at once.
    if (!isAccessAvailable(m_source))
        return false;

    MonotonicClock::TimePoint now = m_monotonic.now();
    // Example: after a refusal at 0 s, a start at 30 s answers false without touching the source,
    // and a start at 60 s tries again.
    if (s_lastSourceRefusalAt && now - *s_lastSourceRefusalAt < sourceRetryBackoff)
        return false;

    // The handler captures this, so the source must be stopped before the monitor goes away, which
    // the destructor does.
    if (m_source.start([this](InputEventKind kind) { handle(kind); }) == InputEventSource::StartResult::refused) {
        s_lastSourceRefusalAt = now;
        return false;
    }
    s_lastSourceRefusalAt.reset();
    m_running = true;
    return true;
}

void GlobalInputMonitor::stop()
{
    if (m_running)
        m_source.stop();
    m_running = false;
    m_onActivity = nullptr;
}

void GlobalInputMonitor::handle(InputEventKind kind)
{
    switch (kind) {
    case InputEventKind::key:
        m_keyboardTracker.record(m_clock.now());
        break;
    case InputEventKind::click:
    case InputEventKind::scroll:
        m_mouseTracker.record(m_clock.now());
        break;
    }

    MonotonicClock::TimePoint now = m_monotonic.now();
    // At most one notification every 250 ms; the events in between are still counted above.
    if (m_lastActivityNotifyAt && now - *m_lastActivityNotifyAt < activityNotifyMinInterval)
        return;
    m_lastActivityNotifyAt = now;
    if (m_onActivity)
        m_onActivity();
}

void GlobalInputMonitor::requestInputMonitoringAccess(InputEventSource& source)
{
    if (accessAllowsStart(source))
        return;
    source.requestInputAccess();
}

bool GlobalInputMonitor::ensureInputMonitoringAccess(InputEventSource& source)
{
    if (accessAllowsStart(source))
        return true;
    // When the request answers false, access is read once more before giving up.
    if (source.requestInputAccess())
        return true;
    return accessAllowsStart(source);
}

void GlobalInputMonitor::resetSourceBackoff()
{
    s_lastSourceRefusalAt.reset();
}
