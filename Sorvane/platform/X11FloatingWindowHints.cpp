#include "platform/X11FloatingWindowHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    std::vector<xcb_atom_t> atoms;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            atoms.assign(values, values + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
        }
        free(reply);
    }
    return atoms;
}

void setAtoms(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, const std::vector<xcb_atom_t>& atoms)
{
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()), atoms.data());
}

}

void X11FloatingWindowHints::apply(QWidget& window, Kind kind)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window.winId());
    const auto atom = [connection](const char* name) { return internAtom(connection, name); };

    std::vector<xcb_atom_t> types;
    std::vector<const char*> wanted;
    if (kind == Kind::banner) {
        types = { atom("_NET_WM_WINDOW_TYPE_NOTIFICATION"), atom("_NET_WM_WINDOW_TYPE_UTILITY") };
        wanted = { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER" };
    } else if (kind == Kind::popover) {
        types = { atom("_NET_WM_WINDOW_TYPE_UTILITY") };
        wanted = { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER" };
    } else {
        types = { atom("_NET_WM_WINDOW_TYPE_NORMAL") };
        wanted = { "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_FULLSCREEN" };
    }
    setAtoms(connection, id, atom("_NET_WM_WINDOW_TYPE"), types);

    // Other states already on the window (Qt's own, the taskbar policy's) are kept.
    const xcb_atom_t stateProperty = atom("_NET_WM_STATE");
    std::vector<xcb_atom_t> states = atomList(connection, id, stateProperty);
    for (const char* name : wanted) {
        const xcb_atom_t state = atom(name);
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    setAtoms(connection, id, stateProperty, states);

    // Every workspace.
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(connection);
}

bool X11FloatingWindowHints::hasCompositor() const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return false;
    // The compositing manager of the default screen holds this selection.
    const xcb_atom_t selection = internAtom(connection, "_NET_WM_CM_S0");
    xcb_get_selection_owner_reply_t* reply
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
}
