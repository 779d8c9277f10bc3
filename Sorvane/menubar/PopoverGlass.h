#pragma once

class QPainter;
class QRectF;

// The clear rounded glass behind the popover's tiles and its selected tab button, painted from a
// pixmap kept per size, pixel ratio and look: composing the glass's blended layers anew for every
// pane made up most of the cost of the popover's first frame. Paints the same pixels as the glass
// itself onto a transparent pane, which is what a button's own layer is.
namespace PopoverGlass {

void paint(QPainter& painter, const QRectF& rect, double cornerRadius, double tintOpacity);

}
