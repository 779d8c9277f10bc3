#include "menubar/MenuBarController.h"

// The popover panel is not built yet: a click on the icon, the reflection prompt and the prewarm find
// no panel and do nothing.

void MenuBarController::handleStatusItemClick()
{
    if (isPopoverSuppressed())
        return;
    showPopover();
}

void MenuBarController::showPopover() { }

void MenuBarController::closePopover() { }

void MenuBarController::showPopoverWhenReady() { }

void MenuBarController::prewarmPanel() { }
