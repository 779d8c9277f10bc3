/*
 * Geometry helpers for stroked shapes: trimming a path to a fraction of its length, building a
 * clockwise arc on an inscribed circle, and expressing clockwise angular gradients on Qt's
 * counter-clockwise conical gradient. colorAt interpolates a stop list so that the gradient's
 * start and end colours can be sampled where the span leaves a gap.
 */
#include "design/PathGeometry.h"

#include <QLineF>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Linear interpolation between the two stops around position; before the first stop the first
// colour is returned, past the last the last colour, and for an empty list an invalid QColor.
QColor colorAt(const QGradientStops& stops, double position)
{
    if (stops.isEmpty())
        return QColor();
    if (position <= stops.front().first)
        return stops.front().second;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const auto& [p1, c1] = stops[i];
        const auto& [p0, c0] = stops[i - 1];
        if (position <= p1) {
            // Stops sharing one position give t = 1, so the later stop's colour wins.
            const double t = p1 > p0 ? (position - p0) / (p1 - p0) : 1.0;
            const QColor a = c0.toRgb();
            const QColor b = c1.toRgb();
            return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
        }
    }
    return stops.back().second;
}

}

QPainterPath PathGeometry::trimmed(const QPainterPath& path, double from, double to)
{
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    QPainterPath result;
    if (path.isEmpty() || to <= from)
        return result;

    // Flatten at 16x so that small shapes still get smooth polygons, then scale back.
    constexpr double oversample = 16.0;
    const QTransform up = QTransform::fromScale(oversample, oversample);
    // Each subpath becomes its own polygon in the oversampled coordinates.
    const QList<QPolygonF> polygons = path.toSubpathPolygons(up);

    // Total length over all subpaths, in oversampled units; start and end use the same units, so
    // the scale cancels out of the fractions.
    double total = 0.0;
    for (const QPolygonF& polygon : polygons) {
        for (qsizetype i = 1; i < polygon.size(); ++i)
            total += QLineF(polygon[i - 1], polygon[i]).length();
    }
    // A path made only of points has no length and gives an empty result.
    if (total <= 0.0)
        return result;

    const double start = from * total;
    const double end = to * total;
    // walked carries over from one subpath to the next, so the fractions count along the whole
    // path.
    double walked = 0.0;
    for (const QPolygonF& polygon : polygons) {
        // Reset for each subpath, so every subpath that contributes starts with its own moveTo and
        // the result stays a set of open pieces.
        bool drawing = false;
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            const QLineF segment(polygon[i - 1], polygon[i]);
            const double length = segment.length();
            const double segStart = walked;
            const double segEnd = walked + length;
            walked = segEnd;
            // Skipped segments have already advanced walked, so later segments keep their true
            // offsets.
            if (length <= 0.0 || segEnd < start || segStart > end)
                continue;
            // Fractions within the segment: for a segment spanning 10–20 with start 15 and end 30,
            // a = 0.5 and b = 1.
            const double a = std::max(0.0, (start - segStart) / length);
            const double b = std::min(1.0, (end - segStart) / length);
            // Divided by oversample to return to the path's own coordinates.
            const QPointF p0 = segment.pointAt(a) / oversample;
            const QPointF p1 = segment.pointAt(b) / oversample;
            if (!drawing) {
                result.moveTo(p0);
                drawing = true;
            }
            result.lineTo(p1);
        }
    }
    return result;
}

QPainterPath PathGeometry::circleArc(const QRectF& square, double from, double to, double startAngle)
{
    QPainterPath path;
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (to <= from)
        return path;
    // The smaller side is used and the circle is centred, so it always fits inside square.
    const double d = std::min(square.width(), square.height());
    const QRectF circle(square.center().x() - d / 2, square.center().y() - d / 2, d, d);
    // QPainterPath measures angles counter-clockwise; screen-clockwise angles are their negation.
    const double a0 = startAngle + from * 360.0;
    const double sweep = (to - from) * 360.0;
    // arcMoveTo starts the path on the circle without a line from the origin. For startAngle −90
    // with from 0 and to 0.25, a0 is −90, so the arc starts at Qt angle 90 (twelve o'clock) and
    // sweeps −90 to three o'clock.
    path.arcMoveTo(circle, -a0);
    path.arcTo(circle, -a0, -sweep);
    return path;
}

QConicalGradient PathGeometry::clockwiseAngularGradient(
    const QPointF& center, double startAngle, double endAngle, const QGradientStops& stops)
{
    // QConicalGradient runs counter-clockwise from its angle; a point φ degrees clockwise of the
    // start sits at position 1 − φ/360 of it.
    QConicalGradient gradient(center, -startAngle);
    // An end before the start gives span 0, and the stops are then applied unmapped.
    const double span = std::clamp(endAngle - startAngle, 0.0, 360.0);
    if (stops.isEmpty() || span <= 0.0) {
        gradient.setStops(stops);
        return gradient;
    }
    QGradientStops mapped;
    const QColor first = colorAt(stops, 0.0);
    const QColor last = colorAt(stops, 1.0);
    if (span < 360.0) {
        // For span 270, gapEnd is 0.25 and middle 0.125; stop 0 maps to position 1.0 and stop 1 to
        // 0.25.
        const double gapEnd = 1.0 - span / 360.0; // where the clockwise span ends, counted backwards
        const double middle = gapEnd / 2.0;
        mapped.append({ 0.0, first });
        mapped.append({ middle, first });
        // A near-instant switch from the start colour to the end colour at middle; the min keeps
        // it from passing gapEnd when the gap is tiny.
        mapped.append({ std::min(gapEnd, middle + 1e-6), last });
    }
    // Walking the stops backwards yields ascending positions, since a later stop lies further
    // clockwise and so at a smaller position; any position below the last one kept is dropped so
    // the list never goes backwards.
    for (qsizetype i = stops.size() - 1; i >= 0; --i) {
        const double position = 1.0 - std::clamp(stops[i].first, 0.0, 1.0) * span / 360.0;
        if (!mapped.isEmpty() && position < mapped.back().first)
            continue;
        mapped.append({ position, stops[i].second });
    }
    // With a full turn and a last stop at 0.8, the first mapped position is 0.2, so 0–0.2 is
    // filled with the start colour.
    if (mapped.front().first > 0.0)
        mapped.prepend({ 0.0, first });
    gradient.setStops(mapped);
    return gradient;
}
