#pragma once

#include "platform/LocalInputFilter.h"
#include "platform/WindowProperties.h"
#include "sensing/MonotonicClock.h"
#include "sensing/SensingBackend.h"

#include <QObject>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

class DesktopAppResolver;
class DesktopEntryIndex;
class QSocketNotifier;
class SessionNotices;
class XInputEventSource;
class XcbConnection;

// The desktop facts of an X11 session. The application in front follows the root window's
// _NET_ACTIVE_WINDOW, resolved through the desktop-app resolver. Pointer movement comes from the
// XInput source's raw motion while it runs, else from the MIT-SCREEN-SAVER idle time (which counts
// keys as well). Sleep, wake, lock and unlock come from the session's D-Bus services.
class X11SensingBackend final : public QObject, public SensingBackend {
    Q_OBJECT
public:
    // None outside an X11 session. The resolver and, when given, the index and the raw-motion source
    // must outlive the backend; the index is followed so that a newly installed entry names the
    // window in front. Takes the session notices.
    static std::unique_ptr<X11SensingBackend> create(const DesktopAppResolver& resolver, const DesktopEntryIndex* index,
        const XInputEventSource* rawMotion, std::unique_ptr<SessionNotices> notices);
    // The same over a connection already open; never none.
    static std::unique_ptr<X11SensingBackend> create(std::unique_ptr<XcbConnection> connection,
        const DesktopAppResolver& resolver, const DesktopEntryIndex* index, const XInputEventSource* rawMotion,
        std::unique_ptr<SessionNotices> notices);
    ~X11SensingBackend() override;

    std::optional<RunningApplication> frontmostApplication() const override { return m_frontmost; }
    std::optional<double> secondsSincePointerMoved() const override;
    void setObserver(SensingObserver* observer) override;
    void installLocalInputMonitor(LocalInputHandler handler) override;
    void removeLocalInputMonitor() override;

    bool hasScreenSaverIdle() const { return m_hasScreenSaver; }
    // The properties of the window in front, as last read; none when no window is active.
    const std::optional<WindowProperties>& frontmostWindow() const { return m_frontmostWindow; }
    SessionNotices& sessionNotices() { return *m_notices; }

private:
    X11SensingBackend(std::unique_ptr<XcbConnection> connection, const DesktopAppResolver& resolver,
        const XInputEventSource* rawMotion, std::unique_ptr<SessionNotices> notices);

    void readEvents();
    // Replies to our own requests can pull events into the connection's queue, where the socket
    // notifier does not see them.
    void scheduleRead() const;
    // Reads the active window and, when the application in front changed, tells the observer.
    void updateActiveWindow(bool notify);
    WindowProperties readWindow(xcb_window_t window);
    void resolveFrontmost(bool notify);

    std::unique_ptr<XcbConnection> m_connection;
    const DesktopAppResolver& m_resolver;
    const XInputEventSource* m_rawMotion { nullptr };
    std::unique_ptr<SessionNotices> m_notices;
    LocalInputFilter m_localInput;
    QSocketNotifier* m_notifier { nullptr };
    SensingObserver* m_observer { nullptr };
    bool m_hasScreenSaver { false };
    mutable bool m_readScheduled { false };
    // The screen saver's idle time, asked while raw motion had seen no movement, and when it was
    // asked on raw motion's clock.
    struct IdleAnswer {
        MonotonicClock::TimePoint askedAt;
        double seconds { 0 };
    };
    mutable std::optional<IdleAnswer> m_idleAnswer;
    xcb_atom_t m_activeWindowAtom { XCB_ATOM_NONE };
    xcb_window_t m_activeWindow { XCB_WINDOW_NONE };
    std::optional<WindowProperties> m_frontmostWindow;
    std::optional<RunningApplication> m_frontmost;
    QString m_hostName;
};
