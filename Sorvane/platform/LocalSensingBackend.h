#pragma once

#include "platform/LocalInputFilter.h"
#include "sensing/SensingBackend.h"

#include <memory>

class SessionNotices;

// The desktop facts of a session the program cannot look into (Wayland, or no display server): no
// application is ever in front and pointer movement is unknown; sleep, wake, lock and unlock still
// come from the session's D-Bus services, and input is counted in our own windows.
class LocalSensingBackend final : public SensingBackend {
public:
    // Takes the session notices; creates its own when none are given.
    explicit LocalSensingBackend(std::unique_ptr<SessionNotices> notices = nullptr);
    ~LocalSensingBackend() override;

    std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
    std::optional<double> secondsSincePointerMoved() const override { return std::nullopt; }
    void setObserver(SensingObserver* observer) override;
    void installLocalInputMonitor(LocalInputHandler handler) override;
    void removeLocalInputMonitor() override;

    SessionNotices& sessionNotices() { return *m_notices; }

private:
    std::unique_ptr<SessionNotices> m_notices;
    LocalInputFilter m_localInput;
};
