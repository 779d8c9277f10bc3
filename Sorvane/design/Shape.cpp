#include "design/Shape.h"

#include <algorithm>
#include <cmath>

namespace {

// Control points of one continuous corner, in multiples of the radius, measured from the corner's
// vertex along its two edges. The corner leaves the edge at kReach and meets a short circular
// section in the middle.
constexpr double kReach = 1.52866483;
constexpr double kC1 = 1.08849296;
constexpr double kC2 = 0.86840694;
constexpr double kJoinA = 0.66993427;
constexpr double kJoinB = 0.06549600;
constexpr double kMidA = 0.36753247;
constexpr double kMidB = 0.16906768;

// Adds one corner. (vx, vy) is the vertex; (ax, ay) points from the vertex along the edge the path
// arrives on, (bx, by) along the edge it leaves on; both unit vectors.
void addContinuousCorner(QPainterPath& path, QPointF vertex, QPointF along, QPointF away, double r)
{
    auto at = [&](double a, double b) { return vertex + along * (a * r) + away * (b * r); };
    path.lineTo(at(kReach, 0));
    path.cubicTo(at(kC1, 0), at(kC2, 0), at(kJoinA, kJoinB));
    path.cubicTo(at(kMidA, kMidB), at(kMidB, kMidA), at(kJoinB, kJoinA));
    path.cubicTo(at(0, kC2), at(0, kC1), at(0, kReach));
}

}

QPainterPath continuousRoundedRect(const QRectF& rect, double cornerRadius)
{
    QPainterPath path;
    const QRectF r = rect.normalized();
    if (r.isEmpty())
        return path;
    const double shortSide = std::min(r.width(), r.height());
    const double radius = std::clamp(cornerRadius, 0.0, shortSide / 2);
    if (radius <= 0) {
        path.addRect(r);
        return path;
    }
    if (radius * kReach > shortSide / 2) {
        // No room for the smooth ramp: plain circular corners (a capsule at half the short side).
        path.addRoundedRect(r, radius, radius);
        return path;
    }
    // Clockwise on screen, starting on the top edge.
    path.moveTo(r.left() + radius * kReach, r.top());
    addContinuousCorner(path, r.topRight(), QPointF(-1, 0), QPointF(0, 1), radius);
    addContinuousCorner(path, r.bottomRight(), QPointF(0, -1), QPointF(-1, 0), radius);
    addContinuousCorner(path, r.bottomLeft(), QPointF(1, 0), QPointF(0, -1), radius);
    addContinuousCorner(path, r.topLeft(), QPointF(0, 1), QPointF(1, 0), radius);
    path.closeSubpath();
    return path;
}

QPainterPath continuousCapsule(const QRectF& rect)
{
    const QRectF r = rect.normalized();
    return continuousRoundedRect(r, std::min(r.width(), r.height()) / 2);
}

QPainterPath Shape::path(const QRectF& rect, double inset) const
{
    const QRectF r = rect.normalized().adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    if (r.width() <= 0 || r.height() <= 0)
        return path;
    switch (m_kind) {
    case Kind::rectangle:
        path.addRect(r);
        return path;
    case Kind::roundedRect:
        return continuousRoundedRect(r, std::max(0.0, m_cornerRadius - inset));
    case Kind::capsule:
        return continuousCapsule(r);
    case Kind::circle: {
        const double d = std::min(r.width(), r.height());
        path.addEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        return path;
    }
    }
    return path;
}

bool Shape::contains(const QRectF& rect, const QPointF& point) const
{
    return path(rect).contains(point);
}
