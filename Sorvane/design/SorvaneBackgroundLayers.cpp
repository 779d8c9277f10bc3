/*
 * Paints the backdrop's layers with QPainter: the still gradient, landscape, glows and motif; the
 * blurred rings; two blobs; the pulsing motion glow; and tiled grain. Blurred parts go through
 * drawBlurredLayer, which renders into an offscreen image sized in device pixels, blurs it and
 * composites it back through the painter's own transform. Each struct paints at the painter's
 * origin over its size. The renderer calls these same painters for uncached drawing and to fill
 * its cached layers.
 */
#include "design/SorvaneBackgroundLayers.h"

#include "design/AmbientWaveLayer.h"
#include "design/Blur.h"
#include "design/FocusAmbientLandscape.h"
#include "design/FocusAmbientRings.h"
#include "design/FocusGrainTexture.h"
#include "design/FocusMoodMotif.h"
#include "design/PaintLayer.h"
#include "design/Palette.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Square root of the determinant's magnitude gives the uniform scale: a 2× transform has
// determinant 4 and yields 2; a non-uniform scale yields the geometric mean of its axes.
double deviceScale(const QPainter& painter)
{
    return std::sqrt(std::abs(painter.deviceTransform().determinant()));
}

QColor clearColor()
{
    // Fully transparent black, used as a gradient stop.
    return QColor::fromRgbF(0, 0, 0, 0);
}

// A radial gradient filling the canvas.
void fillRadial(
    QPainter& painter, const QSizeF& size, const QPointF& center, double radius, const QGradientStops& stops)
{
    QRadialGradient gradient(center, radius);
    gradient.setStops(stops);
    // The whole canvas is filled, not just the circle; beyond the radius the gradient's default
    // pad spread repeats the last stop.
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

}

void drawBlurredLayer(QPainter& painter, const QRectF& bounds, double blurRadius, BlendMode mode, double opacity,
    const std::function<void(QPainter&)>& draw, const std::function<void(QPainter&)>& mask)
{
    const QTransform device = painter.deviceTransform();
    // The deviation is converted to device pixels; a negative radius counts as 0.
    const double sigma = std::max(0.0, blurRadius) * deviceScale(painter);
    // Three deviations cover the visible tail of the Gaussian, plus one pixel for rounding: blur
    // 32 at scale 2 gives sigma 64 and a margin of 193 pixels.
    const int margin = int(std::ceil(sigma * 3.0)) + 1;
    const QRect pixelRect = device.mapRect(bounds).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    if (pixelRect.isEmpty())
        return;
    // As with shadows, a wide blur is computed at a lower resolution and scaled back up.
    const int reduction = std::clamp(int(sigma / 3.0), 1, 8);
    // Rounded-up division, so the reduced image still covers the whole rectangle: 401 pixels at
    // reduction 8 become 51.
    const QSize layerSize(
        (pixelRect.width() + reduction - 1) / reduction, (pixelRect.height() + reduction - 1) / reduction);
    Blur::Scratch scratch(layerSize);
    QImage& image = scratch.image();
    // An image that cannot be allocated leaves the layer undrawn.
    if (image.isNull())
        return;
    // Logical points go to device pixels, then to the rectangle's own origin, then down by the
    // reduction factor.
    const QTransform toLayer = device * QTransform::fromTranslate(-pixelRect.left(), -pixelRect.top())
        * QTransform::fromScale(1.0 / reduction, 1.0 / reduction);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(toLayer);
        draw(p);
    }
    // The deviation shrinks with the image, so the blur keeps its size in device pixels.
    Blur::gaussianBlur(image, sigma / reduction);
    if (mask) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(toLayer);
        // DestinationIn keeps the blurred pixels in proportion to the mask's alpha; the mask is
        // drawn after the blur, so its edges stay sharp.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask(p);
    }

    painter.save();
    // Back through logical coordinates, so that offsets the paint engine adds by itself (widget
    // rendering redirects painters) apply to the layer as they do to everything else.
    painter.setWorldTransform(toLayer.inverted() * painter.worldTransform());
    // Filtering matters only when a reduced image is scaled back up.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, reduction > 1);
    painter.setCompositionMode(compositionMode(mode));
    // Multiplies into the painter's current opacity instead of replacing it.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(QPointF(0, 0), image);
    painter.restore();
}

void SorvaneBackgroundBase::paint(QPainter& painter) const
{
    // Back to front: the rings and blobs lie over the still parts.
    paintStill(painter);
    paintRings(painter);
    paintBlobs(painter);
}

void SorvaneBackgroundBase::paintStill(QPainter& painter) const
{
    const double w = size.width();
    const double h = size.height();
    // Glow radii follow the longer side, so the glow keeps its spread on tall and on wide
    // canvases.
    const double m = std::max(w, h);
    const double gs = tokens.glowStrength;
    const QRectF area(QPointF(0, 0), size);
    const QPointF glowCenter(0.5 * w, 0.52 * h);

    QLinearGradient base(0, 0, 0, h);
    base.setColorAt(0, tokens.backgroundTop);
    base.setColorAt(1, tokens.backgroundBottom);
    painter.fillRect(area, base);

    FocusAmbientLandscape { mood, tokens, size }.paint(painter);

    // Alpha falls from 1.05·gs through 0.55·gs and 0.18·gs to nothing across the radius.
    const QGradientStops glowStops {
        { 0.0, withOpacity(tokens.glow, 1.05 * gs) },
        { 1.0 / 3.0, withOpacity(tokens.glow, 0.55 * gs) },
        { 2.0 / 3.0, withOpacity(tokens.glow, 0.18 * gs) },
        { 1.0, withOpacity(tokens.glow, 0.0) },
    };
    // The wide glow is blurred by 32 points and added as light.
    drawBlurredLayer(painter, area, 32, BlendMode::plusLighter, 1.0,
        [&](QPainter& p) { fillRadial(p, size, glowCenter, 0.58 * m, glowStops); });
    const QGradientStops coreStops {
        { 0.0, QColor::fromRgbF(1, 1, 1, float(0.22 * gs)) },
        { 1.0, QColor::fromRgbF(1, 1, 1, 0) },
    };
    // A white core a little over a third of the glow's radius, blurred only 12 points, brightens
    // the centre.
    drawBlurredLayer(painter, area, 12, BlendMode::plusLighter, 1.0,
        [&](QPainter& p) { fillRadial(p, size, glowCenter, 0.22 * m, coreStops); });
    // Darkens the top and bottom edges and tints the lower middle with the glow colour.
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0, withOpacity(tokens.backgroundTop, 0.35));
    shade.setColorAt(1.0 / 3.0, clearColor());
    shade.setColorAt(2.0 / 3.0, withOpacity(tokens.glow, 0.08));
    shade.setColorAt(1, withOpacity(tokens.backgroundBottom, 0.45));
    painter.fillRect(area, shade);

    FocusMoodMotif { mood, tokens, size }.paint(painter);
}

QPainterPath ambientRingOutline(const QSizeF& frame)
{
    QPainterPath ellipse;
    // Centred on the origin; ambientRingPlacement moves it into place.
    ellipse.addEllipse(QPointF(0, 0), frame.width() / 2, frame.height() / 2);
    QPainterPathStroker stroker;
    // The stroke becomes a filled path lineWidth wide, so the ring can be blurred as a shape.
    stroker.setWidth(FocusAmbientRings::lineWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(ellipse);
}

QTransform ambientRingPlacement(const QSizeF& canvas, const QPointF& offset, double rotationDegrees)
{
    QTransform place;
    // QTransform applies these in reverse to each point: the offset first, then the rotation, then
    // the move to the canvas centre, so the offset turns with the rotation.
    place.translate(canvas.width() / 2, canvas.height() / 2);
    place.rotate(rotationDegrees);
    place.translate(offset.x(), offset.y());
    return place;
}

void SorvaneBackgroundBase::paintRings(QPainter& painter) const
{
    const FocusAmbientRings rings { tokens.glow, size, ringExpansion, 3 };
    std::vector<std::pair<QPainterPath, FocusAmbientRings::Ring>> outlines;
    QRectF reach;
    for (int n = 0; n < rings.ringCount; ++n) {
        const FocusAmbientRings::Ring ring = rings.ring(n);
        const QTransform place = ambientRingPlacement(size, ring.offset, ring.rotationDegrees);
        outlines.emplace_back(place.map(ambientRingOutline(ring.frame)), ring);
        const double margin = Blur::spread(ring.blurRadius);
        // Each outline's bounds are widened by its blur spread and joined into one reach.
        reach |= outlines.back().first.boundingRect().adjusted(-margin, -margin, margin, margin);
    }
    // Clipped to the canvas; rings wholly outside it draw nothing.
    const QRectF bounds = reach & QRectF(QPointF(0, 0), size);
    if (bounds.isEmpty())
        return;
    // All rings are drawn into one layer whose opacity applies once to the group, so where they
    // overlap they fade together.
    PaintLayer group(painter, bounds);
    group.setOpacity(FocusAmbientRings::groupOpacity);
    for (const auto& [outline, ring] : outlines)
        Blur::drawShadow(group.painter(), outline, withOpacity(rings.glowColor, ring.opacity), ring.blurRadius);
}

namespace {

// A blob with the centre and blur radius it is drawn at.
struct PlacedBlob {
    FocusOrganicBlob blob;
    QPointF center;
    double blurRadius;
};

std::array<PlacedBlob, 2> placedBlobs(const FocusMoodTokens& tokens, const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    const QPointF center(w / 2, h / 2);
    // On a 1000×600 canvas the first blob sits at (280, 420) with a 280×60 size and the second at
    // (760, 444) with a 200×48 size.
    return { {
        { { withOpacity(tokens.glow, 0.07), 0.28 * w, 0.10 * h }, center + QPointF(-0.22 * w, 0.20 * h), 18 },
        { { withOpacity(tokens.glow, 0.05), 0.20 * w, 0.08 * h }, center + QPointF(0.26 * w, 0.24 * h), 14 },
    } };
}

}

void SorvaneBackgroundBase::paintBlobs(QPainter& painter) const
{
    for (const PlacedBlob& placed : placedBlobs(tokens, size))
        Blur::drawShadow(painter, placed.blob.path(placed.center), placed.blob.color, placed.blurRadius);
}

QRectF SorvaneBackgroundBase::blobBounds() const
{
    QRectF bounds;
    for (const PlacedBlob& placed : placedBlobs(tokens, size)) {
        // One point more than the blur spread, room for blobLayer's rounding to whole points.
        const double margin = Blur::spread(placed.blurRadius) + 1;
        bounds |= placed.blob.path(placed.center).boundingRect().adjusted(-margin, -margin, margin, margin);
    }
    return bounds;
}

double SorvaneBackgroundMotion::peakOpacity() const
{
    // Light appearance softens the glow to 72%.
    const double schemeFactor = colorScheme == ColorScheme::dark ? 1.0 : 0.72;
    // Dark, with glowStrength 1, the peak swings from 0.88 × 0.22 = 0.1936 at pulse 0 to 0.22 at
    // pulse 1.
    return (0.88 + 0.12 * glowPulse) * schemeFactor * (0.22 * tokens.glowStrength);
}

void SorvaneBackgroundMotion::paint(QPainter& painter) const
{
    const QRectF area(QPointF(0, 0), size);
    const QGradientStops stops { { 0.0, withOpacity(tokens.glow, peakOpacity()) },
        { 1.0, withOpacity(tokens.glow, 0) } };
    const QPointF center(0.5 * size.width(), 0.52 * size.height());
    // The radius is 0.42 of the longer side, centred like the still glow.
    const double radius = 0.42 * std::max(size.width(), size.height());
    drawBlurredLayer(painter, area, 22, BlendMode::plusLighter, 1.0,
        [&](QPainter& p) { fillRadial(p, size, center, radius, stops); });
}

void NoiseOverlay::paint(QPainter& painter, const QSizeF& size) const
{
    const QImage tile = FocusGrainTexture::shared().image(grainStep, seed);
    // No tile or no opacity draws nothing.
    if (tile.isNull() || opacity <= 0)
        return;
    const QSizeF tileSize = tile.deviceIndependentSize();
    painter.save();
    // The clip trims the last tiles that run past the right and bottom edges.
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(compositionMode(BlendMode::overlay));
    painter.setOpacity(painter.opacity() * opacity);
    // Tiles are laid from the top-left in logical size; blendGrain walks the same grid.
    for (double y = 0; y < size.height(); y += tileSize.height()) {
        for (double x = 0; x < size.width(); x += tileSize.width())
            painter.drawImage(QPointF(x, y), tile);
    }
    painter.restore();
}

uint64_t NoiseOverlay::seedFor(FocusMood mood)
{
    // A fixed seed per mood, so a mood's grain pattern stays the same from one paint to the next.
    switch (mood) {
    case FocusMood::sunrise:
        return 0xA5BB1EB0AE1E22F7ULL;
    case FocusMood::moonlight:
        return 0x1011FE60EA5AE63BULL;
    case FocusMood::forest:
        return 0xAF160A9D9D0F55E6ULL;
    case FocusMood::mist:
        return 0x014B1580F94B392AULL;
    case FocusMood::lavender:
        return 0xBA92E2E41587DD6EULL;
    case FocusMood::zen:
        return 0x8E4B0F4051C391A2ULL;
    }
    // A value outside the enumeration falls through to seed 0.
    return 0;
}

QPainterPath FocusOrganicBlob::path(const QPointF& center) const
{
    QPainterPath path;
    // The radii are stretched and flattened: width 280 and height 60 give radii 161 and 22.5.
    path.addEllipse(center, 1.15 * width / 2, 0.75 * height / 2);
    return path;
}
