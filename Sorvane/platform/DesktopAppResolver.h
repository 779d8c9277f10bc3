#pragma once

#include "sensing/SensingBackend.h"

#include <optional>

class AppAliases;
class DesktopEntryIndex;
struct DesktopEntry;
struct WindowProperties;

// Turns what a window says about itself into the application the program reports: the desktop entry
// it belongs to, then the canonical identifier through the alias table. The one place where a window
// becomes an application identity.
//
// The desktop entry is found by, in this order: _GTK_APPLICATION_ID, _KDE_NET_WM_DESKTOP_FILE, the
// WM_CLASS strings against StartupWMClass and then against desktop-file IDs, and the owning process's
// program against Exec=. The identifier is the entry's ID, else the ID the window claims, else its
// window class, each replaced by its alias when it has one; only [A-Za-z0-9._-] identifiers are
// reported. The name is the entry's localized Name, else the window class.
class DesktopAppResolver {
public:
    // Both must outlive the resolver.
    DesktopAppResolver(const DesktopEntryIndex& index, const AppAliases& aliases);

    // None when the window names nothing usable.
    std::optional<RunningApplication> resolve(const WindowProperties& window) const;

    // The desktop entry of a window, when one is installed.
    const DesktopEntry* findEntry(const WindowProperties& window) const;

private:
    const DesktopEntryIndex& m_index;
    const AppAliases& m_aliases;
};
