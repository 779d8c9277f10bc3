/*
 * Pure rectangle arithmetic on screen pixels, with no window or screen access.
 */
#include "menubar/PopoverGeometry.h"

#include <algorithm>
#include <cmath>

namespace PopoverGeometry {

QRect frame(const QRect& anchor, QSize size, const std::optional<QRect>& availableArea)
{
    const int w = size.width();
    const int h = size.height();
    if (anchor.width() <= 0 || anchor.height() <= 0) {
        if (!availableArea)
            return QRect(0, 0, w, h);
        // Example: area x 0…1919, w 360 gives x = 1920 − 360 − 10 = 1550, with top at area top +
        // 5.
        return QRect(availableArea->right() + 1 - w - screenMargin, availableArea->top() + anchorGap, w, h);
    }
    // QRect's centre rounds down; the panel is centred on the exact middle of the anchor.
    int x = int(std::lround(anchor.x() + anchor.width() / 2.0 - w / 2.0));
    int y = anchor.bottom() + 1 + anchorGap;
    if (!availableArea)
        return QRect(x, y, w, h);
    const QRect& area = *availableArea;
    // Compares vertical centres, so an anchor exactly at the area's middle still gets the popover
    // below it.
    const bool above = anchor.center().y() > area.center().y();
    if (above)
        y = anchor.top() - anchorGap - h;
    // The right bound is applied first and the left one last, so the left margin wins when both
    // conflict. Example: anchor x 1900, width 20 gives x = 1730, clamped to 1550 on a 1920-wide
    // area.
    x = std::max(area.left() + screenMargin, std::min(area.right() + 1 - w - screenMargin, x));
    if (above)
        y = std::max(area.top() + screenMargin, y);
    else
        y = std::min(area.bottom() + 1 - h - screenMargin, y);
    return QRect(x, y, w, h);
}

int maxHeight(const std::optional<int>& availableHeight)
{
    if (!availableHeight)
        return fallbackHeight;
    // Example: 500 px available gives 476, and 1080 px gives the 544 cap.
    return std::min(*availableHeight - screenReserve, maximumHeight);
}

}
