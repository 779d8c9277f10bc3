#pragma once

#include <QString>

// The badge on the program's launcher icon. The real implementation is UnityLauncherBadge
// (Sorvane/platform/, the launcher-entry D-Bus signal).
class LauncherBadging {
public:
    virtual ~LauncherBadging() = default;

    // An empty label removes the badge.
    virtual void setBadgeLabel(const QString& label) = 0;
};
