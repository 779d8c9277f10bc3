/*
 * Turns a Frame into pixels, either drawing every layer straight through paintUncached or
 * composing a cached frame image from parts kept between paints. paint compares the frame and
 * device pixel ratio with the last composed pair and recomposes only on change. composeFrame lays
 * the still layer, ring sprites, blob layer, wave sprites and scaled motion glow in that order,
 * then blends grain per pixel when the backdrop is opaque, or through NoiseOverlay otherwise. Each
 * cache is keyed on just the inputs that shape it, so a moving frame mostly redraws cached images
 * under new transforms and opacities.
 */
#include "design/SorvaneBackgroundRenderer.h"

#include "design/AmbientWaveLayer.h"
#include "design/Blur.h"
#include "design/FocusAmbientRings.h"
#include "design/FocusGrainTexture.h"
#include "design/PaintLayer.h"
#include "design/Palette.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {

QImage blankImage(const QSizeF& size, double devicePixelRatio)
{
    // Rounded up so partial pixels are covered: 100.3 points at ratio 1.5 give 150.45, so 151
    // pixels.
    const QSize pixels(
        int(std::ceil(size.width() * devicePixelRatio)), int(std::ceil(size.height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Allocation failure or an empty size yields a null image.
    if (image.isNull())
        return {};
    // Layers are composited, so each buffer starts fully transparent.
    image.fill(Qt::transparent);
    // With the ratio set, painters on this image work in logical points.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// The rectangles of side `side` that hold a pixel that is not fully transparent.
std::vector<QRect> visibleTiles(const QImage& image, int side)
{
    std::vector<QRect> tiles;
    for (int top = 0; top < image.height(); top += side) {
        for (int left = 0; left < image.width(); left += side) {
            // Tiles on the right and bottom edges are cut to the image.
            const QRect tile = QRect(left, top, side, side) & image.rect();
            bool visible = false;
            for (int y = tile.top(); y <= tile.bottom() && !visible; ++y) {
                // Reads each row as 32-bit pixels, the format blankImage produces.
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = tile.left(); x <= tile.right(); ++x) {
                    // Premultiplied pixels are zero only when fully transparent, so any other
                    // value marks the tile visible.
                    if (line[x] != 0) {
                        visible = true;
                        break;
                    }
                }
            }
            if (visible)
                tiles.push_back(tile);
        }
    }
    return tiles;
}

}

double SorvaneBackgroundRenderer::grainOpacity(const FocusMoodTokens& tokens, ColorScheme scheme)
{
    // Light appearance uses three quarters of the mood's grain opacity.
    return scheme == ColorScheme::dark ? tokens.noiseOpacity : 0.75 * tokens.noiseOpacity;
}

void SorvaneBackgroundRenderer::paintUncached(QPainter& painter, const Frame& frame)
{
    if (frame.size.isEmpty())
        return;
    painter.save();
    // Drawn in the same order as the cached path, but every layer is painted afresh, including the
    // waves through AmbientWaveLayer.
    painter.setClipRect(QRectF(QPointF(0, 0), frame.size), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    SorvaneBackgroundBase { frame.mood, frame.tokens, frame.size, frame.ringExpansion }.paint(painter);
    AmbientWaveLayer { frame.mood, frame.tokens, frame.wavePhase, frame.size }.paint(painter);
    if (frame.showsMotionLayer)
        SorvaneBackgroundMotion { frame.tokens, frame.size, frame.glowPulse, frame.colorScheme }.paint(painter);
    NoiseOverlay { grainOpacity(frame.tokens, frame.colorScheme), grainStep, NoiseOverlay::seedFor(frame.mood) }.paint(
        painter, frame.size);
    painter.restore();
}

QImage SorvaneBackgroundRenderer::render(const Frame& frame, double devicePixelRatio)
{
    QImage image = blankImage(frame.size, devicePixelRatio);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    // A temporary renderer goes through the cached composition, so the result matches what the
    // widget paints while no cache outlives the call.
    SorvaneBackgroundRenderer().paint(painter, frame);
    return image;
}

QImage SorvaneBackgroundRenderer::renderUncached(const Frame& frame, double devicePixelRatio)
{
    QImage image = blankImage(frame.size, devicePixelRatio);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    paintUncached(painter, frame);
    return image;
}

void SorvaneBackgroundRenderer::paint(QPainter& painter, const Frame& frame)
{
    if (frame.size.isEmpty())
        return;
    // The target's device pixel ratio, or 1 when the painter has no device.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Recomposes only when the frame or the ratio differs from the last composed pair.
    if (!m_frameKey || m_frameKey->first != frame || m_frameKey->second != dpr) {
        composeFrame(frame, dpr);
        m_frameKey = { frame, dpr };
    }
    // The image's device pixel ratio maps its pixels back onto the logical size.
    painter.drawImage(QPointF(0, 0), m_frame);
}

void SorvaneBackgroundRenderer::clear()
{
    // Each key is reset with its image, so the next paint rebuilds those layers.
    m_stillKey.reset();
    m_still = {};
    m_blobKey.reset();
    m_blobs = {};
    m_motionKey.reset();
    m_motion = {};
    m_waveKey.reset();
    m_waveSprites.clear();
    m_frameKey.reset();
    m_frame = {};
    m_grain.reset();
}

const QImage& SorvaneBackgroundRenderer::stillLayer(const StillKey& key)
{
    if (!m_stillKey || !(*m_stillKey == key)) {
        m_still = blankImage(key.size, key.devicePixelRatio);
        if (!m_still.isNull()) {
            QPainter painter(&m_still);
            painter.setRenderHint(QPainter::Antialiasing);
            // Only the still parts are drawn; ring expansion plays no part in them.
            SorvaneBackgroundBase { key.mood, key.tokens, key.size, 0 }.paintStill(painter);
        }
        // The key is stored even when allocation failed, so the same key does not retry until it
        // changes.
        m_stillKey = key;
    }
    return m_still;
}

const QImage& SorvaneBackgroundRenderer::blobLayer(const StillKey& key)
{
    if (!m_blobKey || !(*m_blobKey == key)) {
        // The blobs cover a small part of the canvas; only that part is kept.
        const SorvaneBackgroundBase base { key.mood, key.tokens, key.size, 0 };
        // Bounds are clipped to the canvas and widened to whole points, so the small image lands
        // on a whole-point origin.
        const QRectF bounds = base.blobBounds() & QRectF(QPointF(0, 0), key.size);
        const QRectF pixelAligned(QPointF(std::floor(bounds.left()), std::floor(bounds.top())),
            QPointF(std::ceil(bounds.right()), std::ceil(bounds.bottom())));
        m_blobOrigin = pixelAligned.topLeft();
        m_blobs = blankImage(pixelAligned.size(), key.devicePixelRatio);
        if (!m_blobs.isNull()) {
            QPainter painter(&m_blobs);
            painter.setRenderHint(QPainter::Antialiasing);
            // Shifts canvas coordinates so the blob bounds start at the image's origin.
            painter.translate(-m_blobOrigin);
            base.paintBlobs(painter);
        }
        m_blobKey = key;
    }
    return m_blobs;
}

const QImage& SorvaneBackgroundRenderer::motionGlow(const Frame& frame, double devicePixelRatio)
{
    // Rendered once at the pulse's full strength; each frame only scales its opacity.
    Frame key;
    // Only tokens, size and scheme enter the key; the other fields stay at their defaults, so
    // changing pulse or wave values never invalidate it.
    key.tokens = frame.tokens;
    key.size = frame.size;
    key.colorScheme = frame.colorScheme;
    if (!m_motionKey || !(m_motionKey->first == key) || m_motionKey->second != devicePixelRatio) {
        m_motion = blankImage(frame.size, devicePixelRatio);
        if (!m_motion.isNull()) {
            QPainter painter(&m_motion);
            // Drawn at pulse 1, the strongest the glow gets; paintMoving scales it down.
            SorvaneBackgroundMotion { frame.tokens, frame.size, 1.0, frame.colorScheme }.paint(painter);
        }
        m_motionKey = { key, devicePixelRatio };
    }
    return m_motion;
}

const std::vector<AmbientWaveLayer::LineSprite>& SorvaneBackgroundRenderer::waveSprites(const StillKey& key)
{
    if (!m_waveKey || !(*m_waveKey == key)) {
        m_waveSprites.clear();
        // One sprite per wave line spec, rebuilt whenever mood, tokens, size or ratio change.
        for (const WaveLineSpec& spec : WaveLineSpec::specs(key.mood))
            m_waveSprites.push_back(
                AmbientWaveLayer::lineSprite(key.mood, key.tokens, spec, key.size, key.devicePixelRatio));
        m_waveKey = key;
    }
    return m_waveSprites;
}

void SorvaneBackgroundRenderer::composeFrame(const Frame& frame, double devicePixelRatio)
{
    // The still key holds no motion values, so the still, blob and wave caches survive every
    // animated frame.
    const StillKey key { frame.mood, frame.tokens, frame.size, devicePixelRatio };
    const QImage& still = stillLayer(key);
    // A backdrop at rest is composed on its still layer itself: a second full-size buffer costs more
    // than all the drawing on it. Should a moving frame follow, the still layer is drawn again.
    const bool atRest = !frame.showsMotionLayer && frame.wavePhase == 0 && frame.ringExpansion == 0
        && frame.glowPulse == 0 && !still.isNull();
    // At rest the still image itself becomes the frame buffer, and its key is dropped so the next
    // moving frame rebuilds the still layer. Otherwise the buffer is reused when its size and
    // ratio match and it shares no data with another image, and replaced when not.
    if (atRest) {
        m_frame = std::move(m_still);
        m_still = QImage();
        m_stillKey.reset();
    } else if (m_frame.size() != still.size() || m_frame.devicePixelRatio() != devicePixelRatio
        || !m_frame.isDetached()) {
        // Moving frames are drawn into the same buffer; the still layer covers it completely.
        m_frame = blankImage(frame.size, devicePixelRatio);
    }
    if (m_frame.isNull())
        return;
    {
        QPainter painter(&m_frame);
        // At rest the buffer already holds the still parts, so no copy is passed.
        paintMoving(painter, frame, key, atRest ? nullptr : &still);
    }
    // Over an opaque backdrop the grain is blended pixel by pixel, without the painter.
    const bool opaque = frame.tokens.backgroundTop.alpha() == 255 && frame.tokens.backgroundBottom.alpha() == 255;
    // The precomputed table blends over opaque pixels only; when it cannot serve this frame, the
    // painter path below draws the grain instead.
    if (opaque && blendGrain(frame, devicePixelRatio))
        return;
    QPainter painter(&m_frame);
    NoiseOverlay { grainOpacity(frame.tokens, frame.colorScheme), grainStep, NoiseOverlay::seedFor(frame.mood) }.paint(
        painter, frame.size);
}

void SorvaneBackgroundRenderer::paintMoving(
    QPainter& painter, const Frame& frame, const StillKey& key, const QImage* still)
{
    const double devicePixelRatio = key.devicePixelRatio;
    painter.setRenderHint(QPainter::Antialiasing);
    // Replaces any clip with the frame's area.
    painter.setClipRect(QRectF(QPointF(0, 0), frame.size));
    if (still) {
        // Source copies the still layer's pixels, alpha included, over whatever the reused buffer
        // held, so it need not be cleared first.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), *still);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    paintRings(painter, frame, devicePixelRatio);
    // The small blob image is drawn back at the canvas position it was cut from.
    painter.drawImage(m_blobOrigin, blobLayer(key));
    {
        // A wave line keeps its shape as it travels; only the moved sprite is drawn.
        const std::vector<WaveLineSpec> specs = WaveLineSpec::specs(frame.mood);
        const std::vector<AmbientWaveLayer::LineSprite>& sprites = waveSprites(key);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Stops at the shorter list if spec and sprite counts differ.
        for (size_t i = 0; i < specs.size() && i < sprites.size(); ++i) {
            const double travel = AmbientWaveLayer::travel(specs[i], frame.size, frame.wavePhase);
            // Each sprite shifts left by its travel; the line's shape is never redrawn.
            painter.drawImage(sprites[i].origin - QPointF(travel, 0), sprites[i].image);
        }
        painter.restore();
    }
    if (frame.showsMotionLayer) {
        const SorvaneBackgroundMotion full { frame.tokens, frame.size, 1.0, frame.colorScheme };
        const SorvaneBackgroundMotion now { frame.tokens, frame.size, frame.glowPulse, frame.colorScheme };
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        // The ratio of pulsed to full peak opacity rescales the cached glow: dark, glowStrength 1,
        // pulse 0 gives 0.1936 / 0.22 = 0.88; a zero full peak gives 0.
        painter.setOpacity(full.peakOpacity() > 0 ? now.peakOpacity() / full.peakOpacity() : 0.0);
        painter.drawImage(QPointF(0, 0), motionGlow(frame, devicePixelRatio));
        painter.restore();
    }
}

SorvaneBackgroundRenderer::GrainSpecks SorvaneBackgroundRenderer::grainSpecks(
    double opacity, uint64_t seed, double devicePixelRatio)
{
    GrainSpecks grain;
    grain.opacity = opacity;
    grain.seed = seed;
    grain.devicePixelRatio = devicePixelRatio;
    const QImage source = FocusGrainTexture::shared().image(grainStep, seed);
    if (source.isNull() || opacity <= 0) {
        // Nothing to blend, as with the painter.
        grain.usable = true;
        return grain;
    }
    const QSizeF exact = source.deviceIndependentSize() * devicePixelRatio;
    grain.tile = exact.toSize();
    // A tile that is not whole pixels at this ratio is refused: 10 points at ratio 1.25 give 12.5
    // pixels.
    if (QSizeF(grain.tile) != exact || grain.tile.isEmpty())
        return grain;

    // The tile as the painter samples it at this scale.
    QImage tile = source;
    // A tile of another size or format is resampled by the painter, so the specks match what
    // NoiseOverlay would draw.
    if (tile.size() != grain.tile || tile.format() != QImage::Format_ARGB32_Premultiplied) {
        tile = QImage(grain.tile, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        tile.setDevicePixelRatio(devicePixelRatio);
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), source);
    }
    for (int y = 0; y < tile.height(); ++y) {
        // rowStarts[y] indexes the first speck of row y; specks within a row follow in increasing
        // x.
        grain.rowStarts.push_back(quint32(grain.specks.size()));
        const auto* line = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
        for (int x = 0; x < tile.width(); ++x) {
            const QRgb pixel = line[x];
            if (pixel == 0)
                continue;
            // White specks only: one table serves all three channels.
            const int alpha = qAlpha(pixel);
            // A pixel whose colour channels differ from its alpha is not white, and the table
            // could not serve it.
            if (qRed(pixel) != alpha || qGreen(pixel) != alpha || qBlue(pixel) != alpha)
                return grain;
            // Packs x above an 8-bit alpha: x 37 with alpha 90 becomes 37 × 256 + 90 = 9562.
            grain.specks.push_back(quint32(x) << 8 | quint32(alpha));
        }
    }
    // A closing entry, so row y spans rowStarts[y] up to rowStarts[y + 1].
    grain.rowStarts.push_back(quint32(grain.specks.size()));

    // Every alpha of white over every grey, blended as NoiseOverlay blends.
    QImage greys(256, 256, QImage::Format_ARGB32_Premultiplied);
    QImage whites(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int alpha = 0; alpha < 256; ++alpha) {
        auto* grey = reinterpret_cast<QRgb*>(greys.scanLine(alpha));
        auto* white = reinterpret_cast<QRgb*>(whites.scanLine(alpha));
        for (int channel = 0; channel < 256; ++channel) {
            // Row alpha, column channel: an opaque grey of that level under a premultiplied white
            // of that alpha.
            grey[channel] = qRgba(channel, channel, channel, 255);
            white[channel] = qRgba(alpha, alpha, alpha, alpha);
        }
    }
    {
        QPainter painter(&greys);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(compositionMode(BlendMode::overlay));
        painter.setOpacity(opacity);
        // One draw blends every alpha over every grey with the same mode and opacity as
        // NoiseOverlay.
        painter.drawImage(QPointF(0, 0), whites);
    }
    grain.table.resize(256 * 256);
    for (int alpha = 0; alpha < 256; ++alpha) {
        const auto* blended = reinterpret_cast<const QRgb*>(greys.constScanLine(alpha));
        for (int channel = 0; channel < 256; ++channel) {
            const QRgb pixel = blended[channel];
            // A result that is not an opaque grey cannot go into a single-channel table, so the
            // painter path is used.
            if (qAlpha(pixel) != 255 || qGreen(pixel) != qRed(pixel) || qBlue(pixel) != qRed(pixel))
                return grain;
            // The table is indexed by alpha × 256 + channel.
            grain.table[size_t(alpha * 256 + channel)] = uchar(qRed(pixel));
        }
    }
    grain.usable = true;
    return grain;
}

bool SorvaneBackgroundRenderer::blendGrain(const Frame& frame, double devicePixelRatio)
{
    const double opacity = grainOpacity(frame.tokens, frame.colorScheme);
    const uint64_t seed = NoiseOverlay::seedFor(frame.mood);
    // Rebuilt only when the grain's opacity, seed or ratio change.
    if (!m_grain || m_grain->opacity != opacity || m_grain->seed != seed
        || m_grain->devicePixelRatio != devicePixelRatio)
        m_grain = grainSpecks(opacity, seed, devicePixelRatio);
    const GrainSpecks& grain = *m_grain;
    // The painter clips to the frame's size; the table holds whole pixels only.
    const QSizeF exact = frame.size * devicePixelRatio;
    // The buffer must be exactly the frame's size in pixels: 100.5 points at ratio 1 give a
    // 101-pixel buffer and fall back to the painter.
    if (!grain.usable || QSizeF(m_frame.size()) != exact)
        return false;
    if (grain.specks.empty())
        return true;
    const int width = m_frame.width();
    const int height = m_frame.height();
    const uchar* table = grain.table.data();
    for (int top = 0; top < height; top += grain.tile.height()) {
        // The last row of tiles is cut at the bottom edge.
        const int rows = std::min(grain.tile.height(), height - top);
        for (int left = 0; left < width; left += grain.tile.width()) {
            // The pixels left to the right edge from this tile's start.
            const quint32 limit = quint32(width - left);
            for (int row = 0; row < rows; ++row) {
                auto* line = reinterpret_cast<QRgb*>(m_frame.scanLine(top + row)) + left;
                for (quint32 k = grain.rowStarts[size_t(row)]; k < grain.rowStarts[size_t(row) + 1]; ++k) {
                    const quint32 speck = grain.specks[k];
                    const quint32 x = speck >> 8;
                    // Specks are in increasing x, so the first one past the edge ends the row.
                    if (x >= limit)
                        break;
                    // The table row for this speck's alpha.
                    const uchar* blend = table + (speck & 0xff) * 256;
                    const QRgb pixel = line[x];
                    // The alpha byte is kept and each colour channel goes through the table.
                    line[x] = (pixel & 0xff000000U) | quint32(blend[qRed(pixel)]) << 16
                        | quint32(blend[qGreen(pixel)]) << 8 | quint32(blend[qBlue(pixel)]);
                }
            }
        }
    }
    return true;
}

void SorvaneBackgroundRenderer::paintRings(QPainter& painter, const Frame& frame, double devicePixelRatio)
{
    // Ring geometry follows the current expansion on every call.
    const FocusAmbientRings rings { frame.tokens.glow, frame.size, frame.ringExpansion, 3 };
    Frame key;
    // The sprite key holds only the glow colour and size; expansion is applied at draw time by
    // scaling.
    key.tokens.glow = frame.tokens.glow;
    key.size = frame.size;
    if (!m_ringKey || !(m_ringKey->first == key) || m_ringKey->second != devicePixelRatio) {
        m_ringSprites.clear();
        for (int n = 0; n < rings.ringCount; ++n) {
            const FocusAmbientRings::Ring ring = rings.ring(n);
            // Sprites are built from each ring's natural frame, before any expansion.
            const QPainterPath outline = ambientRingOutline(rings.naturalFrame(n));
            const double margin = Blur::spread(ring.blurRadius) + 1;
            const QRectF bounds = outline.boundingRect().adjusted(-margin, -margin, margin, margin);
            // At most one pixel a point: the rings are a few levels faint and blurred by at least
            // 1.5 points, so finer pixels add nothing but blur work.
            RingSprite sprite { blankImage(bounds.size(), std::min(devicePixelRatio, 1.0)), bounds.topLeft(), {} };
            // The sprite's ratio is capped at 1: at ratio 2 a sprite has one pixel per point and
            // is drawn scaled up.
            if (!sprite.image.isNull()) {
                QPainter p(&sprite.image);
                // The outline's bounds start at the image origin; sprite.origin puts it back.
                p.translate(-bounds.topLeft());
                Blur::drawShadow(p, outline, withOpacity(rings.glowColor, ring.opacity), ring.blurRadius);
                // The painter ends before the pixels are scanned, so the drawing is complete.
                p.end();
                // Only 16-pixel tiles holding a visible pixel are kept for drawing.
                sprite.tiles = visibleTiles(sprite.image, 16);
            }
            m_ringSprites.push_back(std::move(sprite));
        }
        m_ringKey = { key, devicePixelRatio };
    }

    // Each ring straight onto the frame at the group's opacity: the rings barely overlap, so this
    // matches fading them as one group.
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), frame.size), Qt::IntersectClip);
    // The sprites are blurred by at least 1.5 points; sampling them without filtering is
    // indistinguishable and several times cheaper.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A ring is a thin band across a wide image: only its visible tiles are drawn. Their edges meet
    // without antialiasing, which the sprite's transparent margin never needed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setOpacity(painter.opacity() * FocusAmbientRings::groupOpacity);
    // Each ring's placement composes onto this saved transform, not onto the previous ring's.
    const QTransform base = painter.transform();
    for (int n = 0; n < rings.ringCount; ++n) {
        const FocusAmbientRings::Ring ring = rings.ring(n);
        QTransform place = ambientRingPlacement(frame.size, ring.offset, ring.rotationDegrees);
        // Scaling stands in for expansion, so the sprites never need rebuilding as rings swell.
        place.scale(rings.scale(n), rings.scale(n));
        painter.setTransform(place * base);
        const RingSprite& sprite = m_ringSprites[size_t(n)];
        for (const QRect& tile : sprite.tiles) {
            const double ratio = sprite.image.devicePixelRatio();
            // Tile pixels become points through the sprite's ratio: at ratio 1, tile (16, 32,
            // 16×16) lands at origin + (16, 32) with size 16×16.
            painter.drawImage(QRectF(sprite.origin + QPointF(tile.topLeft()) / ratio, QSizeF(tile.size()) / ratio),
                sprite.image, QRectF(tile));
        }
    }
    painter.restore();
}
