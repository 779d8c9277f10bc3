/*
 * Follows the frontmost application on X11 over a connection of its own. It listens for property
 * changes on the root window and rereads _NET_ACTIVE_WINDOW when that property changes. It then
 * resolves the active window to a RunningApplication and tells the observer when the result
 * changes. A socket notifier plus queued reads drain the xcb event queue. secondsSincePointerMoved
 * combines raw-motion timing from XInputEventSource with the screensaver extension's idle time. A
 * change of the desktop entry index re-resolves the current window without notifying.
 */
#include "platform/X11SensingBackend.h"

#include "model/Logging.h"
#include "platform/DesktopAppResolver.h"
#include "platform/DesktopEntryIndex.h"
#include "platform/SessionNotices.h"
#include "platform/X11WindowReader.h"
#include "platform/XInputEventSource.h"
#include "platform/XcbConnection.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/screensaver.h>

std::unique_ptr<X11SensingBackend> X11SensingBackend::create(const DesktopAppResolver& resolver,
    const DesktopEntryIndex* index, const XInputEventSource* rawMotion, std::unique_ptr<SessionNotices> notices)
{
    // Without an X server there is no backend.
    std::unique_ptr<XcbConnection> connection = XcbConnection::open();
    if (!connection)
        return nullptr;
    return create(std::move(connection), resolver, index, rawMotion, std::move(notices));
}

std::unique_ptr<X11SensingBackend> X11SensingBackend::create(std::unique_ptr<XcbConnection> connection,
    const DesktopAppResolver& resolver, const DesktopEntryIndex* index, const XInputEventSource* rawMotion,
    std::unique_ptr<SessionNotices> notices)
{
    std::unique_ptr<X11SensingBackend> backend(
        new X11SensingBackend(std::move(connection), resolver, rawMotion, std::move(notices)));
    // The backend is the connection's context, so the slot goes away with it; re-resolving with
    // notify false updates the stored application without telling the observer.
    if (index) {
        connect(
            index, &DesktopEntryIndex::changed, backend.get(), [raw = backend.get()] { raw->resolveFrontmost(false); });
    }
    return backend;
}

X11SensingBackend::X11SensingBackend(std::unique_ptr<XcbConnection> connection, const DesktopAppResolver& resolver,
    const XInputEventSource* rawMotion, std::unique_ptr<SessionNotices> notices)
    : m_connection(std::move(connection))
    , m_resolver(resolver)
    , m_rawMotion(rawMotion)
    , m_notices(notices ? std::move(notices) : std::make_unique<SessionNotices>())
    , m_hostName(X11WindowReader::localHostName())
{
    xcb_connection_t* c = m_connection->get();
    const xcb_query_extension_reply_t* screenSaver = xcb_get_extension_data(c, &xcb_screensaver_id);
    // Without the screensaver extension, idle time can only come from raw motion.
    m_hasScreenSaver = screenSaver && screenSaver->present;

    m_activeWindowAtom = m_connection->atom("_NET_ACTIVE_WINDOW");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Sets this connection's event mask on the root window to property changes, which is what
    // delivers changes of _NET_ACTIVE_WINDOW.
    xcb_change_window_attributes(c, m_connection->root(), XCB_CW_EVENT_MASK, &mask);
    // The first reading notifies nobody.
    updateActiveWindow(false);

    m_notifier = new QSocketNotifier(m_connection->fileDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11SensingBackend::readEvents);
    // The synchronous property reads above may already have moved events into xcb's queue, where
    // the socket notifier would not report them; a queued read drains them.
    scheduleRead();
}

X11SensingBackend::~X11SensingBackend() = default;

void X11SensingBackend::setObserver(SensingObserver* observer)
{
    m_observer = observer;
    m_notices->setObserver(observer);
}

void X11SensingBackend::installLocalInputMonitor(LocalInputHandler handler)
{
    m_localInput.install(std::move(handler));
}

void X11SensingBackend::removeLocalInputMonitor()
{
    m_localInput.remove();
}

std::optional<double> X11SensingBackend::secondsSincePointerMoved() const
{
    std::optional<MonotonicClock::TimePoint> listening;
    if (m_rawMotion) {
        if (std::optional<double> seconds = m_rawMotion->secondsSincePointerMoved())
            return seconds;
        // No movement since raw motion began to be listened to: an answer the server gave since
        // then only grows with time. Asking on every tick would cost the idle process a second
        // wake-up per tick, waiting for the reply.
        listening = m_rawMotion->listeningSince();
        // A cached answer is reused only if it was asked after listening began: 30 s of idle time
        // asked 5 s ago answers 35 s.
        if (listening && m_idleAnswer && m_idleAnswer->askedAt >= *listening) {
            const std::chrono::duration<double> aged = m_rawMotion->clock().now() - m_idleAnswer->askedAt;
            return m_idleAnswer->seconds + aged.count();
        }
    }
    if (!m_hasScreenSaver || m_connection->hasError())
        return std::nullopt;
    xcb_connection_t* c = m_connection->get();
    std::unique_ptr<xcb_screensaver_query_info_reply_t, decltype(&std::free)> info(
        xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, m_connection->root()), nullptr), &std::free);
    // Waiting for the reply may have queued events the socket notifier will not signal, so a read
    // is scheduled.
    scheduleRead();
    if (!info)
        return std::nullopt;
    const double seconds = info->ms_since_user_input / 1000.0;
    // The answer is cached only while raw motion is being listened to.
    if (listening)
        m_idleAnswer = IdleAnswer { m_rawMotion->clock().now(), seconds };
    return seconds;
}

void X11SensingBackend::scheduleRead() const
{
    // At most one queued read is pending at a time; the method is const because the const idle
    // query calls it, hence the const_cast.
    if (m_readScheduled)
        return;
    m_readScheduled = true;
    auto* self = const_cast<X11SensingBackend*>(this);
    QMetaObject::invokeMethod(
        self, [self] { self->readEvents(); }, Qt::QueuedConnection);
}

void X11SensingBackend::readEvents()
{
    // Cleared first, so a read requested while this one runs queues another.
    m_readScheduled = false;
    // A null notifier means the connection already failed and nothing more is read.
    if (!m_notifier)
        return;
    xcb_connection_t* c = m_connection->get();
    bool activeWindowChanged = false;
    do {
        activeWindowChanged = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (notify->window == m_connection->root() && notify->atom == m_activeWindowAtom)
                    activeWindowChanged = true;
            }
            std::free(event);
        }
        // A burst of changes (a window manager that clears the property before setting it) is read
        // once; reading may pull further events into the queue, hence the loop.
        if (activeWindowChanged)
            updateActiveWindow(true);
    } while (activeWindowChanged);

    // Once the server is gone, the notifier is torn down and the frontmost state forgotten,
    // without notifying the observer.
    if (m_connection->hasError()) {
        qCWarning(lcSession, "The X server closed the connection; the application in front is no longer followed");
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
        m_frontmostWindow.reset();
        m_frontmost.reset();
    }
}

void X11SensingBackend::updateActiveWindow(bool notify)
{
    std::optional<uint32_t> active
        = m_connection->cardinalProperty(m_connection->root(), m_activeWindowAtom, XCB_ATOM_WINDOW);
    // A missing property and None both mean no active window.
    m_activeWindow = active.value_or(XCB_WINDOW_NONE);
    if (m_activeWindow == XCB_WINDOW_NONE)
        m_frontmostWindow.reset();
    else
        m_frontmostWindow = readWindow(m_activeWindow);
    resolveFrontmost(notify);
}

WindowProperties X11SensingBackend::readWindow(xcb_window_t window)
{
    return X11WindowReader::read(*m_connection, window, m_hostName);
}

void X11SensingBackend::resolveFrontmost(bool notify)
{
    std::optional<RunningApplication> application
        = m_frontmostWindow ? m_resolver.resolve(*m_frontmostWindow) : std::nullopt;
    // Equal results, including both empty, change nothing; the observer hears only of a new
    // application, never of losing one.
    if (application == m_frontmost)
        return;
    m_frontmost = application;
    if (notify && m_observer && m_frontmost)
        m_observer->applicationActivated(m_frontmost);
}
