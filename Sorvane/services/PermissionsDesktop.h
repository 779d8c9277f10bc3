#pragma once

#include <QString>

// The two places the permission screens send the user.
enum class PermissionPane {
    accessibility,
    inputMonitoring,
};

// The desktop side of the permission screens. On Linux there is no privacy settings pane to open, so
// the real implementation (Sorvane/platform/) shows our own explanation of what the session must offer.
class PermissionsDesktop {
public:
    virtual ~PermissionsDesktop() = default;

    virtual void showPermissionHelp(PermissionPane pane) = 0;
    // Shows the file selected in the file manager.
    virtual void revealInFileManager(const QString& path) = 0;
};
