#pragma once

#include "platform/WindowProperties.h"

#include <QString>
#include <xcb/xcb.h>

class XcbConnection;

// Reads what a top-level window says about the application that owns it, for the desktop-app
// resolver. Shared by everything that turns an X11 window into an application.
namespace X11WindowReader {

// The owning process's program is read only when the window's client machine is hostName.
WindowProperties read(XcbConnection& connection, xcb_window_t window, const QString& hostName);

// This machine's name, as clients write it into WM_CLIENT_MACHINE.
QString localHostName();

}
