/*
 * Applies the taskbar policy to the application's X11 windows and raises them on request. An
 * application-wide event filter catches each policy window's show event and applies the current
 * policy; setActivationPolicy re-applies it to windows that already have a native handle. Before
 * mapping the window's _NET_WM_STATE is edited directly, afterwards the window manager is sent a
 * client message. Without an X11 connection or state atom only raising and activation take effect.
 */
#include "platform/ApplicationActivator.h"

#include "platform/ToolkitX11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct TaskbarAtoms {
    xcb_atom_t state { XCB_ATOM_NONE };
    xcb_atom_t skipTaskbar { XCB_ATOM_NONE };
    xcb_atom_t skipPager { XCB_ATOM_NONE };
};

const TaskbarAtoms& taskbarAtoms(xcb_connection_t* connection)
{
    // Interned once, on the first call, and reused for every later call.
    static const TaskbarAtoms atoms {
        internX11Atom(connection, "_NET_WM_STATE"),
        internX11Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
        internX11Atom(connection, "_NET_WM_STATE_SKIP_PAGER"),
    };
    return atoms;
}

bool isMapped(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    // A failed request counts as unmapped; viewable and unviewable windows both count as mapped.
    if (!reply)
        return false;
    const bool mapped = reply->map_state != XCB_MAP_STATE_UNMAPPED;
    free(reply);
    return mapped;
}

// Before a window is mapped the client owns its _NET_WM_STATE; the other states in it are kept.
void setStateProperty(xcb_connection_t* connection, xcb_window_t window, const TaskbarAtoms& atoms, bool skip)
{
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, 0, window, atoms.state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        // A missing property, or one of another type or format, leaves the list empty, so only our
        // states get written.
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            states.assign(values, values + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
        }
        free(reply);
    }
    // Removing both atoms before adding keeps each present at most once: [ABOVE, SKIP_TASKBAR]
    // becomes [ABOVE] with skip false and [ABOVE, SKIP_TASKBAR, SKIP_PAGER] with skip true.
    std::erase_if(states, [&](xcb_atom_t atom) { return atom == atoms.skipTaskbar || atom == atoms.skipPager; });
    if (skip) {
        states.push_back(atoms.skipTaskbar);
        states.push_back(atoms.skipPager);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.state, XCB_ATOM_ATOM, 32,
        uint32_t(states.size()), states.data());
}

// Once it is mapped the window manager owns the property and takes changes as requests on the root.
void requestState(xcb_connection_t* connection, xcb_window_t window, const TaskbarAtoms& atoms, bool skip)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // Uses the first screen's root window; a setup with no screens sends nothing.
    if (!screens.data)
        return;
    constexpr uint32_t remove = 0;
    constexpr uint32_t add = 1;
    constexpr uint32_t sourceIsApplication = 1;
    // The EWMH _NET_WM_STATE message data: the action, the two states to change, and source
    // indication 1 for a normal application.
    sendX11RootMessage(connection, screens.data->root, window, atoms.state,
        { skip ? add : remove, atoms.skipTaskbar, atoms.skipPager, sourceIsApplication, 0 });
}

}

ApplicationActivator::ApplicationActivator(QObject* parent)
    : QObject(parent)
{
    // Without a QGuiApplication no filter is installed, so shown windows never take the policy by
    // themselves.
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
}

ApplicationActivator::~ApplicationActivator()
{
    if (qGuiApp)
        qGuiApp->removeEventFilter(this);
}

bool ApplicationActivator::followsPolicy(const QWindow* window)
{
    if (!window || !window->isTopLevel())
        return false;
    const Qt::WindowType type = window->type();
    return type == Qt::Window || type == Qt::Dialog;
}

void ApplicationActivator::setActivationPolicy(ActivationPolicy policy)
{
    m_policy = policy;
    // Windows without a native handle are skipped here and take the policy from their show event.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle())
            applyPolicy(window);
    }
}

void ApplicationActivator::activateIgnoringOtherApps()
{
    QWindow* target = nullptr;
    // Raises every visible policy window and keeps the first as the target; the last shown window
    // wins if it is still visible, and as a QPointer it reads null once destroyed. Raising the
    // target again puts it above the others.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!followsPolicy(window) || !window->isVisible())
            continue;
        window->raise();
        if (!target)
            target = window;
    }
    if (m_lastShown && m_lastShown->isVisible())
        target = m_lastShown;
    if (target) {
        target->raise();
        target->requestActivate();
    }
}

bool ApplicationActivator::eventFilter(QObject* watched, QEvent* event)
{
    // A window gets its show event before it is mapped, while its state is still ours to set.
    if (event->type() == QEvent::Show && watched->isWindowType()) {
        auto* window = static_cast<QWindow*>(watched);
        if (followsPolicy(window)) {
            m_lastShown = window;
            applyPolicy(window);
        }
    }
    // The event is never consumed; it still reaches the window.
    return QObject::eventFilter(watched, event);
}

void ApplicationActivator::applyPolicy(QWindow* window) const
{
    if (!followsPolicy(window) || !window->handle())
        return;
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection)
        return;
    const TaskbarAtoms& atoms = taskbarAtoms(connection);
    if (atoms.state == XCB_ATOM_NONE)
        return;
    const auto id = xcb_window_t(window->winId());
    // Only the accessory policy sets the skip states; regular clears both.
    const bool skip = m_policy == ActivationPolicy::accessory;
    if (isMapped(connection, id))
        requestState(connection, id, atoms, skip);
    else
        setStateProperty(connection, id, atoms, skip);
    // Flushes so the requests go out now rather than waiting in xcb's output buffer.
    xcb_flush(connection);
}
