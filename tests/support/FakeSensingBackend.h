#pragma once

#include "model/Date.h"
#include "sensing/SensingBackend.h"

class Clock;

// A scripted desktop: tests set the application in front and pointer movement, and fire the
// activation, power and lock notices by hand.
class FakeSensingBackend final : public SensingBackend {
public:
    explicit FakeSensingBackend(const Clock& clock)
        : m_clock(clock)
    {
    }

    std::optional<RunningApplication> frontmost;
    // When the pointer last moved; none when the session cannot tell.
    std::optional<Date> pointerMovedAt;

    std::optional<RunningApplication> frontmostApplication() const override { return frontmost; }
    std::optional<double> secondsSincePointerMoved() const override;
    void setObserver(SensingObserver* observer) override;
    void installLocalInputMonitor(LocalInputHandler handler) override;
    void removeLocalInputMonitor() override;

    SensingObserver* observer() const { return m_observer; }
    int observerRegistrations() const { return m_observerRegistrations; }
    bool hasLocalInputMonitor() const { return static_cast<bool>(m_localHandler); }
    int localMonitorInstalls() const { return m_localMonitorInstalls; }

    // Brings an application to the front and tells the observer.
    void activate(const std::optional<QString>& bundleIdentifier, const std::optional<QString>& name = {});
    // Tells the observer of an activation that names no application; the front stays as it is.
    void activateWithoutApplication();
    void sleep();
    void wake();
    void lock();
    void unlock();
    // Delivers events to this application's own windows; nothing happens without a local monitor.
    void deliverLocal(InputEventKind kind, int count = 1);

private:
    const Clock& m_clock;
    SensingObserver* m_observer { nullptr };
    int m_observerRegistrations { 0 };
    LocalInputHandler m_localHandler;
    int m_localMonitorInstalls { 0 };
};
