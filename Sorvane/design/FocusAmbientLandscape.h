#pragma once

#include "design/FocusMood.h"

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <vector>

class QPainter;

// One rolling hill band of the backdrop's landscape.
struct LandscapeLayer {
    double baseYRatio { 0 }; // mean height of the hill line, fraction of the height from the top
    double amplitudeRatio { 0 }; // fraction of the height
    double phase { 0 }; // radians; a fixed shape, not an animation
    QColor color;
};

// Two or three soft hill bands across the lower half, back to front, blurred as one canvas.
struct FocusAmbientLandscape {
    FocusMood mood { FocusMood::sunrise };
    FocusMoodTokens tokens;
    QSizeF size;

    std::vector<LandscapeLayer> layers() const;
    void paint(QPainter& painter) const;

    // The band's outline: up the left edge, along the hill curve sampled every 8 points and at the
    // right edge itself, down the right edge, closed along the bottom.
    static QPainterPath bandPath(const LandscapeLayer& layer, const QSizeF& size);
    static double hillY(const LandscapeLayer& layer, const QSizeF& size, double x);
    static double blurRadius(FocusMood mood);
};
