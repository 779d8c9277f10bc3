#pragma once

#include <QPainterPath>
#include <QRectF>

// Rounded rectangles with continuous ("squircle") corners: the curvature ramps up from the straight
// edge instead of jumping onto a circular arc, so the corner starts about 1.53 radii from the
// vertex. Where that does not fit, the corner falls back to a circular arc of the largest radius
// that does, which makes a rectangle rounded by half its short side a capsule.
QPainterPath continuousRoundedRect(const QRectF& rect, double cornerRadius);
QPainterPath continuousCapsule(const QRectF& rect);

// An outline that can be drawn in any rectangle and inset concentrically (for borders drawn inside
// the edge). Used for painting and for hit testing, so both always agree.
class Shape {
public:
    enum class Kind { rectangle, roundedRect, capsule, circle };

    static constexpr Shape rectangle() { return Shape(Kind::rectangle, 0); }
    static constexpr Shape roundedRect(double cornerRadius) { return Shape(Kind::roundedRect, cornerRadius); }
    static constexpr Shape capsule() { return Shape(Kind::capsule, 0); }
    static constexpr Shape circle() { return Shape(Kind::circle, 0); }

    Kind kind() const { return m_kind; }
    double cornerRadius() const { return m_cornerRadius; }

    // The outline in rect, moved inward by inset (corner radii shrink by the same amount).
    QPainterPath path(const QRectF& rect, double inset = 0) const;
    bool contains(const QRectF& rect, const QPointF& point) const;

    constexpr bool operator==(const Shape&) const = default;

private:
    constexpr Shape(Kind kind, double cornerRadius)
        : m_kind(kind)
        , m_cornerRadius(cornerRadius)
    {
    }

    Kind m_kind { Kind::rectangle };
    double m_cornerRadius { 0 };
};
