#pragma once

// The user's preference for a taskbar presence. The real implementation is the Dock visibility service
// (Sorvane/services/), which reads the user-defaults keys below.
class DockVisibilityProviding {
public:
    static constexpr const char* defaultsKey = "showInDockEnabled";
    static constexpr const char* tourCompletedKey = "hasCompletedOnboardingTour";

    virtual ~DockVisibilityProviding() = default;

    // The stored preference; true when none is stored.
    virtual bool shouldShowInDock() const = 0;
};
