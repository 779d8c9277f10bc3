#pragma once

#include <QRect>
#include <QSize>
#include <optional>

// Where the popover hangs and how tall it may be. Pure: the anchor and the screen's available area
// come from the caller, in screen pixels.
namespace PopoverGeometry {

inline constexpr int width = 360;
inline constexpr int maximumHeight = 544;
// The cap when no screen is known.
inline constexpr int fallbackHeight = 520;
// Room kept free on a short screen.
inline constexpr int screenReserve = 24;
inline constexpr int anchorGap = 5;
inline constexpr int screenMargin = 10;
inline constexpr QSize defaultSize { width, maximumHeight };

// The panel's frame for a content size: centred under the anchor with a 5 px gap, kept 10 px inside
// the available area (the left margin wins on a screen too narrow for the panel). An anchor in the
// lower half of the area (a bottom panel) gets the popover above it instead. An empty anchor puts
// the popover in the area's top-right corner.
QRect frame(const QRect& anchor, QSize size, const std::optional<QRect>& availableArea);

// min(available height − 24, 544); 520 without a screen.
int maxHeight(const std::optional<int>& availableHeight);

}
