#pragma once

#include "services/LauncherBadging.h"

// The launcher badge through the launcher-entry D-Bus signal that docks and panels (Dash to Dock, Plank,
// KDE's task manager) listen to. Only numeric labels can be shown; anything else hides the badge.
class UnityLauncherBadge final : public LauncherBadging {
public:
    static constexpr const char* applicationUri = "application://com.sorvane.app.desktop";

    void setBadgeLabel(const QString& label) override;
};
