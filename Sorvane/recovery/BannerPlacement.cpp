/*
 * Works out the banner's frame from the anchor, the content size and the available area. The frame
 * is placed under the anchor, or above it when the anchor's centre lies below the area's middle,
 * and is then clamped horizontally and on the edge away from the anchor. With no usable anchor, it
 * sits at the area's top-right corner.
 */
#include "recovery/BannerPlacement.h"

#include <algorithm>
#include <cmath>

namespace BannerPlacement {

QRect frame(std::optional<QRect> anchor, QSize size, std::optional<QRect> availableArea)
{
    const int w = size.width();
    const int h = size.height();
    if (!anchor || anchor->width() <= 0 || anchor->height() <= 0) {
        if (!availableArea)
            return QRect(0, 0, w, h);
        const QRect& area = *availableArea;
        // For an area of 0,0 1920×1080 and a size of 360×216: x = 1920 − 360 − 10 = 1550, y = 5.
        return QRect(area.x() + area.width() - w - screenMargin, area.y() + anchorGap, w, h);
    }

    const QRect& button = *anchor;
    // Centred on the anchor: an anchor at x = 1000 that is 24 wide gives 1012 − 180 = 832 for a
    // width of 360.
    int x = int(std::lround(button.x() + button.width() * 0.5 - w * 0.5));
    const bool above
        = availableArea && button.y() + button.height() * 0.5 > availableArea->y() + availableArea->height() * 0.5;
    int y = above ? button.y() - anchorGap - h : button.y() + button.height() + anchorGap;
    if (!availableArea)
        return QRect(x, y, w, h);

    const QRect& area = *availableArea;
    x = std::min(x, area.x() + area.width() - w - screenMargin);
    // The max is applied after the min, so when the area is narrower than the banner plus margins,
    // the left margin wins.
    x = std::max(x, area.x() + screenMargin);
    // Only the edge away from the anchor is held inside; the one at the anchor stays put.
    if (above)
        y = std::max(y, area.y() + screenMargin);
    else
        y = std::min(y, area.y() + area.height() - screenMargin - h);
    return QRect(x, y, w, h);
}

}
