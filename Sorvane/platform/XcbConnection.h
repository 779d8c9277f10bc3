#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

// One connection of our own to the X server, apart from the one Qt paints through, so that what the
// sensing layer selects and reads never mixes with the toolkit's events.
class XcbConnection {
public:
    // None outside an X11 session (no DISPLAY, or a Wayland session whose DISPLAY is only a
    // compatibility server that sees no native window) or when the server cannot be reached.
    static std::unique_ptr<XcbConnection> open();
    // Whether this process runs in an X11 session, from the environment alone.
    static bool isX11Session();

    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    int fileDescriptor() const;
    // The server closed the connection or a protocol error broke it.
    bool hasError() const;

    // Interned once per connection; XCB_ATOM_NONE when the request fails.
    xcb_atom_t atom(const char* name);

    // A property's raw bytes; none when the window or the property does not exist or has another
    // format or type than asked for (XCB_ATOM_ANY accepts every type). Reads at most maxBytes.
    std::optional<QByteArray> property(
        xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t maxBytes = 4096);
    std::optional<uint32_t> cardinalProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    // A UTF8_STRING or STRING property, up to its first NUL.
    std::optional<QString> textProperty(xcb_window_t window, xcb_atom_t property);

    // Whether an EWMH window manager runs (its check window is alive) and lists the hint as supported.
    bool windowManagerSupports(const char* hint);

private:
    XcbConnection(xcb_connection_t* connection, xcb_window_t root);

    xcb_connection_t* m_connection { nullptr };
    xcb_window_t m_root { XCB_WINDOW_NONE };
    QHash<QByteArray, xcb_atom_t> m_atoms;
};
