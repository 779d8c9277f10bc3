#pragma once

#include <xcb/xcb.h>

// The toolkit's own X11 connection, the one our windows live on; none outside X11.
xcb_connection_t* toolkitX11Connection();

// Interns the atom; XCB_ATOM_NONE when the request fails.
xcb_atom_t internX11Atom(xcb_connection_t* connection, const char* name);
