#pragma once

// A timing curve given by the two inner control points of a unit cubic Bézier, as the CSS and
// Core Animation curves are. valueAt(x) answers "how far along is the value at this fraction of the
// time".
class CubicBezier {
public:
    constexpr CubicBezier(double x1, double y1, double x2, double y2)
        : m_x1(x1)
        , m_y1(y1)
        , m_x2(x2)
        , m_y2(y2)
    {
    }

    // x is clamped to 0...1; the result is exact at both ends.
    double valueAt(double x) const;

    constexpr bool operator==(const CubicBezier&) const = default;

private:
    double m_x1 { 0 };
    double m_y1 { 0 };
    double m_x2 { 1 };
    double m_y2 { 1 };
};

namespace Easing {

inline constexpr CubicBezier linear { 0.0, 0.0, 1.0, 1.0 };
inline constexpr CubicBezier easeIn { 0.42, 0.0, 1.0, 1.0 };
inline constexpr CubicBezier easeOut { 0.0, 0.0, 0.58, 1.0 };
inline constexpr CubicBezier easeInOut { 0.42, 0.0, 0.58, 1.0 };

}
