/*
 * Presents MenuBarController through the InterruptMenuBarHost interface, forwarding each call to
 * it; begin, end and reset go to the controller's popover suppression.
 */
#include "menubar/MenuBarInterruptHost.h"

#include "menubar/MenuBarController.h"
#include "menubar/PopoverSuppression.h"

void MenuBarInterruptHost::closePopover()
{
    m_menuBar.closePopover();
}

void MenuBarInterruptHost::beginPopoverSuppression()
{
    m_menuBar.popoverSuppression().begin();
}

void MenuBarInterruptHost::endPopoverSuppression()
{
    m_menuBar.popoverSuppression().end();
}

void MenuBarInterruptHost::resetPopoverSuppression()
{
    m_menuBar.popoverSuppression().reset();
}

std::optional<QRect> MenuBarInterruptHost::statusItemAnchor() const
{
    // Before setup() has created the icon, there is no anchor.
    if (!m_menuBar.statusItem())
        return std::nullopt;
    return m_menuBar.statusItemAnchor();
}
