#pragma once

#include "recovery/InterruptMenuBarHost.h"

class MenuBarController;

// The status item and its popover as the prompt window controller sees them.
class MenuBarInterruptHost final : public InterruptMenuBarHost {
public:
    explicit MenuBarInterruptHost(MenuBarController& menuBar)
        : m_menuBar(menuBar)
    {
    }

    void closePopover() override;
    void beginPopoverSuppression() override;
    void endPopoverSuppression() override;
    void resetPopoverSuppression() override;
    // The tray icon's anchor while the icon exists, whether or not a tray host shows it yet.
    std::optional<QRect> statusItemAnchor() const override;

private:
    MenuBarController& m_menuBar;
};
