#pragma once

#include "design/Shape.h"

// The outline of an interactive button's hover and press wash, which is also the area that takes
// clicks and hover: a continuous rounded rectangle of a given radius, or a capsule.
class InteractiveHighlightShape {
public:
    static constexpr InteractiveHighlightShape roundedRect(double cornerRadius)
    {
        return InteractiveHighlightShape(false, cornerRadius);
    }
    static constexpr InteractiveHighlightShape capsule() { return InteractiveHighlightShape(true, 0); }

    bool isCapsule() const { return m_capsule; }
    double cornerRadius() const { return m_cornerRadius; }
    Shape shape() const { return m_capsule ? Shape::capsule() : Shape::roundedRect(m_cornerRadius); }

    // Capsules are all equal; rounded rectangles when their radii are.
    constexpr bool operator==(const InteractiveHighlightShape& other) const
    {
        return m_capsule == other.m_capsule && (m_capsule || m_cornerRadius == other.m_cornerRadius);
    }

private:
    constexpr InteractiveHighlightShape(bool capsule, double cornerRadius)
        : m_capsule(capsule)
        , m_cornerRadius(cornerRadius)
    {
    }

    bool m_capsule { false };
    double m_cornerRadius { 0 };
};
