/*
 * Forwards scripted desktop notices: activate, sleep, wake, lock and unlock call the observer last
 * set through setObserver, and do nothing when there is none. deliverLocal feeds events to the
 * installed local monitor handler. Pointer idle time is measured against the clock passed in at
 * construction.
 */
#include "support/FakeSensingBackend.h"

#include "model/Clock.h"

std::optional<double> FakeSensingBackend::secondsSincePointerMoved() const
{
    if (!pointerMovedAt)
        return std::nullopt;
    // No stored time means the session cannot tell, so no value is returned; otherwise the result
    // is the clock's now minus the stored time.
    return m_clock.now() - *pointerMovedAt;
}

void FakeSensingBackend::setObserver(SensingObserver* observer)
{
    // Only a non-null observer counts as a registration, while passing null still clears the
    // observer.
    if (observer)
        ++m_observerRegistrations;
    m_observer = observer;
}

void FakeSensingBackend::installLocalInputMonitor(LocalInputHandler handler)
{
    ++m_localMonitorInstalls;
    m_localHandler = std::move(handler);
}

void FakeSensingBackend::removeLocalInputMonitor()
{
    m_localHandler = nullptr;
}

void FakeSensingBackend::activate(const std::optional<QString>& bundleIdentifier, const std::optional<QString>& name)
{
    // frontmost changes before the observer hears of it, so an observer that reads
    // frontmostApplication() sees the new application.
    frontmost = RunningApplication { bundleIdentifier, name };
    if (m_observer)
        m_observer->applicationActivated(frontmost);
}

void FakeSensingBackend::activateWithoutApplication()
{
    // frontmost is left as it was, and the observer receives an empty application.
    if (m_observer)
        m_observer->applicationActivated(std::nullopt);
}

void FakeSensingBackend::sleep()
{
    if (m_observer)
        m_observer->systemWillSleep();
}

void FakeSensingBackend::wake()
{
    if (m_observer)
        m_observer->systemDidWake();
}

void FakeSensingBackend::lock()
{
    if (m_observer)
        m_observer->screenLocked();
}

void FakeSensingBackend::unlock()
{
    if (m_observer)
        m_observer->screenUnlocked();
}

void FakeSensingBackend::deliverLocal(InputEventKind kind, int count)
{
    for (int i = 0; i < count && m_localHandler; ++i)
        m_localHandler(kind);
}
