#pragma once

#include <QRect>
#include <optional>

// What the prompt window controller needs of the status item and its popover. The real implementation
// is the menu-bar controller with its popover suppression.
class InterruptMenuBarHost {
public:
    virtual ~InterruptMenuBarHost() = default;

    virtual void closePopover() = 0;
    virtual void beginPopoverSuppression() = 0;
    virtual void endPopoverSuppression() = 0;
    virtual void resetPopoverSuppression() = 0;
    // Where the banner hangs: the status item's rectangle in global coordinates, or a 1x1 rectangle where
    // it was last clicked or at the top-right of the primary screen; none while there is no status item.
    virtual std::optional<QRect> statusItemAnchor() const = 0;
};
