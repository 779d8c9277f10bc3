#pragma once

#include <QString>
#include <optional>

// What a top-level window says about the application that owns it, as read from its X11 properties.
// Every field is untrusted: any client can set any of them.
struct WindowProperties {
    std::optional<QString> gtkApplicationId; // _GTK_APPLICATION_ID
    std::optional<QString> kdeDesktopFile; // _KDE_NET_WM_DESKTOP_FILE
    std::optional<QString> wmClassInstance; // WM_CLASS, first string
    std::optional<QString> wmClassClass; // WM_CLASS, second string
    // The absolute path of the owning process's program, from _NET_WM_PID, only for windows of this
    // machine.
    std::optional<QString> executable;

    friend bool operator==(const WindowProperties&, const WindowProperties&) = default;
};
