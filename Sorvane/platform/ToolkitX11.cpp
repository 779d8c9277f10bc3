/*
 * Small helpers for talking to the X11 window manager through the Qt application's XCB connection:
 * finding the connection, interning atoms and sending client messages to the root window.
 */
#include "platform/ToolkitX11.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

xcb_connection_t* toolkitX11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internX11Atom(xcb_connection_t* connection, const char* name)
{
    // only_if_exists is 0, so the server creates the atom if needed; the reply call waits for the
    // round trip.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    // The caller owns XCB replies and must free them.
    free(reply);
    return atom;
}

void sendX11RootMessage(
    xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type, std::array<uint32_t, 5> data)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (size_t index = 0; index < data.size(); ++index)
        message.data.data32[index] = data[index];
    // propagate is 0, and the mask names the substructure events a window manager selects on the
    // root window.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
}
