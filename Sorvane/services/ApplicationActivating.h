#pragma once

enum class ActivationPolicy {
    regular, // present in the taskbar
    accessory, // auxiliary windows skip the taskbar and pager
};

// The application's taskbar presence and activation. The real implementation lives in the platform layer
// (Sorvane/platform/, EWMH hints over xcb).
class ApplicationActivating {
public:
    virtual ~ApplicationActivating() = default;

    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Raises and activates the application's windows, ignoring other applications.
    virtual void activateIgnoringOtherApps() = 0;
};
