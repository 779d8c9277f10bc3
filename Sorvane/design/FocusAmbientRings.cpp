/*
 * Derives each ambient ring's geometry from its index n and the expansion. Inner rings are smaller
 * and brighter and swell more; each further ring sits lower and turns further.
 */
#include "design/FocusAmbientRings.h"

#include <algorithm>

double FocusAmbientRings::scale(int n) const
{
    // d is at least 1, so a single ring does not divide by zero. With three rings at expansion 1,
    // ring 0 scales 1.05 and ring 2 scales 1.0325.
    const double d = double(std::max(ringCount - 1, 1));
    return 1 + (expansion - 0.5) * 0.1 * (1 - 0.35 * double(n) / d);
}

QSizeF FocusAmbientRings::naturalFrame(int n) const
{
    return QSizeF((0.72 + 0.14 * n) * size.width(), (0.22 + 0.05 * n) * size.height());
}

FocusAmbientRings::Ring FocusAmbientRings::ring(int n) const
{
    const double h = size.height();
    const double e = expansion;
    const double k = scale(n);
    Ring ring;
    ring.frame = naturalFrame(n) * k;
    ring.offset = QPointF(0, (0.08 + 0.03 * n) * h);
    ring.opacity = 0.05 - 0.012 * n;
    ring.blurRadius = 1.5 + n;
    ring.rotationDegrees = 2 * e + 4 * n - 6;
    return ring;
}
