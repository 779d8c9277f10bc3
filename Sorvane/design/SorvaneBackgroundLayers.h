#pragma once

#include "design/FocusMood.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <cstdint>
#include <functional>

class QPainter;
enum class BlendMode;

// The light or dark appearance a backdrop is drawn for. The mood colours are the same in both; only
// the grain and the glow motion are softer in light appearance.
enum class ColorScheme { light, dark };

// The drawn layers of the mood backdrop, each painted at the painter's origin over its size.

// Gradient, landscape, central glow, motif, rings and the two light blobs.
struct SorvaneBackgroundBase {
    FocusMood mood { FocusMood::sunrise };
    FocusMoodTokens tokens;
    QSizeF size;
    double ringExpansion { 0 };

    void paint(QPainter& painter) const;
    // The parts that never move, back to front: gradient, landscape, central glow and motif.
    void paintStill(QPainter& painter) const;
    void paintRings(QPainter& painter) const;
    void paintBlobs(QPainter& painter) const;
    // Where the blurred blobs can show.
    QRectF blobBounds() const;
};

// A ring's stroked outline centred on the origin, and where it goes: the offset moves the ring but
// not its frame, so the rotation turns about the canvas centre.
QPainterPath ambientRingOutline(const QSizeF& frame);
QTransform ambientRingPlacement(const QSizeF& canvas, const QPointF& offset, double rotationDegrees);

// The second, pulsing glow of an animated backdrop.
struct SorvaneBackgroundMotion {
    FocusMoodTokens tokens;
    QSizeF size;
    double glowPulse { 0 };
    ColorScheme colorScheme { ColorScheme::dark };

    // The glow's opacity at its centre.
    double peakOpacity() const;
    void paint(QPainter& painter) const;
};

// The grain texture tiled over the whole area and blended as an overlay.
struct NoiseOverlay {
    double opacity { 0 };
    double grainStep { 2.5 };
    uint64_t seed { 0 };

    void paint(QPainter& painter, const QSizeF& size) const;
    static uint64_t seedFor(FocusMood mood);
};

// A soft, wide and flat ellipse of light.
struct FocusOrganicBlob {
    QColor color;
    double width { 0 };
    double height { 0 };

    // The filled outline, centred on center.
    QPainterPath path(const QPointF& center) const;
};

// Renders draw offscreen over bounds (logical points, at the painter's scale), blurs it with the
// radius as the Gaussian's deviation in points, keeps it only where mask (when given) has alpha, and
// composites it onto the painter with the blend mode and opacity.
void drawBlurredLayer(QPainter& painter, const QRectF& bounds, double blurRadius, BlendMode mode, double opacity,
    const std::function<void(QPainter&)>& draw, const std::function<void(QPainter&)>& mask = {});
