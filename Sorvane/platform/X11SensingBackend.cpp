#include "platform/X11SensingBackend.h"

#include "model/Logging.h"
#include "platform/DesktopAppResolver.h"
#include "platform/DesktopEntryIndex.h"
#include "platform/SessionNotices.h"
#include "platform/XInputEventSource.h"
#include "platform/XcbConnection.h"

#include <QFile>
#include <QSocketNotifier>
#include <cstdlib>
#include <unistd.h>
#include <xcb/screensaver.h>

namespace {

QString localHostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

}

std::unique_ptr<X11SensingBackend> X11SensingBackend::create(const DesktopAppResolver& resolver,
    const DesktopEntryIndex* index, const XInputEventSource* rawMotion, std::unique_ptr<SessionNotices> notices)
{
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
    , m_hostName(localHostName())
{
    xcb_connection_t* c = m_connection->get();
    const xcb_query_extension_reply_t* screenSaver = xcb_get_extension_data(c, &xcb_screensaver_id);
    m_hasScreenSaver = screenSaver && screenSaver->present;

    m_activeWindowAtom = m_connection->atom("_NET_ACTIVE_WINDOW");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, m_connection->root(), XCB_CW_EVENT_MASK, &mask);
    updateActiveWindow(false);

    m_notifier = new QSocketNotifier(m_connection->fileDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11SensingBackend::readEvents);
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
    if (m_rawMotion) {
        if (std::optional<double> seconds = m_rawMotion->secondsSincePointerMoved())
            return seconds;
    }
    if (!m_hasScreenSaver || m_connection->hasError())
        return std::nullopt;
    xcb_connection_t* c = m_connection->get();
    std::unique_ptr<xcb_screensaver_query_info_reply_t, decltype(&std::free)> info(
        xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, m_connection->root()), nullptr), &std::free);
    scheduleRead();
    if (!info)
        return std::nullopt;
    return info->ms_since_user_input / 1000.0;
}

void X11SensingBackend::scheduleRead() const
{
    if (m_readScheduled)
        return;
    m_readScheduled = true;
    auto* self = const_cast<X11SensingBackend*>(this);
    QMetaObject::invokeMethod(
        self, [self] { self->readEvents(); }, Qt::QueuedConnection);
}

void X11SensingBackend::readEvents()
{
    m_readScheduled = false;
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
    m_activeWindow = active.value_or(XCB_WINDOW_NONE);
    if (m_activeWindow == XCB_WINDOW_NONE)
        m_frontmostWindow.reset();
    else
        m_frontmostWindow = readWindow(m_activeWindow);
    resolveFrontmost(notify);
}

WindowProperties X11SensingBackend::readWindow(xcb_window_t window)
{
    WindowProperties properties;
    properties.gtkApplicationId = m_connection->textProperty(window, m_connection->atom("_GTK_APPLICATION_ID"));
    properties.kdeDesktopFile = m_connection->textProperty(window, m_connection->atom("_KDE_NET_WM_DESKTOP_FILE"));
    if (std::optional<QByteArray> wmClass = m_connection->property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8)) {
        // Two NUL-terminated Latin-1 strings: instance, then class.
        const QList<QByteArray> parts = wmClass->split('\0');
        if (parts.size() >= 1 && !parts[0].isEmpty())
            properties.wmClassInstance = QString::fromLatin1(parts[0]);
        if (parts.size() >= 2 && !parts[1].isEmpty())
            properties.wmClassClass = QString::fromLatin1(parts[1]);
    }
    // A process ID only means something on the machine the window's client runs on.
    std::optional<QString> machine = m_connection->textProperty(window, XCB_ATOM_WM_CLIENT_MACHINE);
    if (machine && *machine == m_hostName) {
        std::optional<uint32_t> pid
            = m_connection->cardinalProperty(window, m_connection->atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        if (pid && *pid > 0) {
            QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(*pid));
            if (program.endsWith(QLatin1String(" (deleted)")))
                program.chop(10);
            if (!program.isEmpty())
                properties.executable = program;
        }
    }
    return properties;
}

void X11SensingBackend::resolveFrontmost(bool notify)
{
    std::optional<RunningApplication> application
        = m_frontmostWindow ? m_resolver.resolve(*m_frontmostWindow) : std::nullopt;
    if (application == m_frontmost)
        return;
    m_frontmost = application;
    if (notify && m_observer && m_frontmost)
        m_observer->applicationActivated(m_frontmost);
}
