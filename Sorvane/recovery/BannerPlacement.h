#pragma once

#include <QRect>
#include <QSize>
#include <optional>

// Where the banner goes: centred 5 px below the status item's anchor and kept 10 px inside the screen's
// available area. When the status item sits in the lower half of its screen (a bottom panel) the banner
// hangs above it instead. Without a usable anchor it takes the top-right corner of the available area.
// A taller banner keeps its top edge (its bottom edge under a bottom panel) until the area's margin
// stops it; the left margin wins on a screen narrower than the banner.
namespace BannerPlacement {

constexpr int anchorGap = 5;
constexpr int screenMargin = 10;

// `availableArea` is that of the anchor's screen (or the primary one); without one the frame is not
// clamped, and without an anchor either it sits at the origin.
QRect frame(std::optional<QRect> anchor, QSize size, std::optional<QRect> availableArea);

}
