#pragma once

#include <array>
#include <cstdint>
#include <xcb/xcb.h>

// The toolkit's own X11 connection, the one our windows live on; none outside X11.
xcb_connection_t* toolkitX11Connection();

// Interns the atom; XCB_ATOM_NONE when the request fails.
xcb_atom_t internX11Atom(xcb_connection_t* connection, const char* name);

// Sends a request about the window to the window manager, as a 32-bit client message on the root
// window (how EWMH has clients change what the manager owns). Not flushed.
void sendX11RootMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
    std::array<uint32_t, 5> data);
