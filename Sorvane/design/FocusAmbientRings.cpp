#include "design/FocusAmbientRings.h"

#include <algorithm>

FocusAmbientRings::Ring FocusAmbientRings::ring(int n) const
{
    const double w = size.width();
    const double h = size.height();
    const double e = expansion;
    const double d = double(std::max(ringCount - 1, 1));
    const double k = 1 + (e - 0.5) * 0.1 * (1 - 0.35 * double(n) / d);
    Ring ring;
    ring.frame = QSizeF((0.72 + 0.14 * n) * w * k, (0.22 + 0.05 * n) * h * k);
    ring.offset = QPointF(0, (0.08 + 0.03 * n) * h);
    ring.opacity = 0.05 - 0.012 * n;
    ring.blurRadius = 1.5 + n;
    ring.rotationDegrees = 2 * e + 4 * n - 6;
    return ring;
}
