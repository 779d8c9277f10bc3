#pragma once

#include <QConicalGradient>
#include <QGradientStops>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// Angles here are screen angles in degrees: 0 at three o'clock, growing clockwise, as a y-down
// canvas turns. Fractions run along a path in the direction it was drawn.
namespace PathGeometry {

// The part of the path between the two fractions of its length (0 ≤ from ≤ to ≤ 1), as open
// subpaths. Curves are flattened finely enough for strokes at any on-screen size.
QPainterPath trimmed(const QPainterPath& path, double from, double to);

// A circular arc on the circle inscribed in square, from startAngle clockwise through the
// fraction range [from, to] of a full turn. Exact (no flattening).
QPainterPath circleArc(const QRectF& square, double from, double to, double startAngle = 0.0);

// An angular gradient that runs clockwise from startAngle to endAngle around center. Where the
// span is less than a full turn, the gap takes the end colour on its first half and the start colour
// on its second half, so round caps at either end keep their own colour.
QConicalGradient clockwiseAngularGradient(
    const QPointF& center, double startAngle, double endAngle, const QGradientStops& stops);

}
