#pragma once

// The status item's popover as the core drives it. The real implementation is the menu-bar controller
// (Sorvane/menubar/).
class MenuBarControlling {
public:
    virtual ~MenuBarControlling() = default;

    virtual void closePopover() = 0;
    // Shows the popover for the reflection prompt as soon as no prompt window keeps it suppressed.
    virtual void showPopoverWhenReady() = 0;
};
