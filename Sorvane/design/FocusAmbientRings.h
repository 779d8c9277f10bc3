#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

class QPainter;

// Faint elliptical rings around the backdrop's glow, below its centre. They swell a little with the
// expansion (0 ... 1), the inner rings more than the outer.
struct FocusAmbientRings {
    QColor glowColor;
    QSizeF size;
    double expansion { 0 };
    int ringCount { 3 };

    struct Ring {
        QSizeF frame; // the ellipse's bounding size, centred on the canvas before the offset
        QPointF offset;
        double opacity { 0 }; // of the stroke colour, before the group's 0.9
        double blurRadius { 0 };
        double rotationDegrees { 0 };
    };

    static constexpr double lineWidth = 0.6;
    static constexpr double groupOpacity = 0.9;

    Ring ring(int n) const;
    // How much ring n is scaled at the expansion: 1 at expansion 0.5.
    double scale(int n) const;
    // The ring's bounding size at scale 1.
    QSizeF naturalFrame(int n) const;
};
