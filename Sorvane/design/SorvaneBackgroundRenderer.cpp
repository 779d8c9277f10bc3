#include "design/SorvaneBackgroundRenderer.h"

#include "design/AmbientWaveLayer.h"
#include "design/Blur.h"
#include "design/FocusAmbientRings.h"
#include "design/PaintLayer.h"
#include "design/Palette.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {

QImage blankImage(const QSizeF& size, double devicePixelRatio)
{
    const QSize pixels(
        int(std::ceil(size.width() * devicePixelRatio)), int(std::ceil(size.height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

}

double SorvaneBackgroundRenderer::grainOpacity(const FocusMoodTokens& tokens, ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? tokens.noiseOpacity : 0.75 * tokens.noiseOpacity;
}

void SorvaneBackgroundRenderer::paintUncached(QPainter& painter, const Frame& frame)
{
    if (frame.size.isEmpty())
        return;
    painter.save();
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
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (!m_frameKey || m_frameKey->first != frame || m_frameKey->second != dpr) {
        composeFrame(frame, dpr);
        m_frameKey = { frame, dpr };
    }
    painter.drawImage(QPointF(0, 0), m_frame);
}

void SorvaneBackgroundRenderer::clear()
{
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
}

const QImage& SorvaneBackgroundRenderer::stillLayer(const StillKey& key)
{
    if (!m_stillKey || !(*m_stillKey == key)) {
        m_still = blankImage(key.size, key.devicePixelRatio);
        if (!m_still.isNull()) {
            QPainter painter(&m_still);
            painter.setRenderHint(QPainter::Antialiasing);
            SorvaneBackgroundBase { key.mood, key.tokens, key.size, 0 }.paintStill(painter);
        }
        m_stillKey = key;
    }
    return m_still;
}

const QImage& SorvaneBackgroundRenderer::blobLayer(const StillKey& key)
{
    if (!m_blobKey || !(*m_blobKey == key)) {
        // The blobs cover a small part of the canvas; only that part is kept.
        const SorvaneBackgroundBase base { key.mood, key.tokens, key.size, 0 };
        const QRectF bounds = base.blobBounds() & QRectF(QPointF(0, 0), key.size);
        const QRectF pixelAligned(QPointF(std::floor(bounds.left()), std::floor(bounds.top())),
            QPointF(std::ceil(bounds.right()), std::ceil(bounds.bottom())));
        m_blobOrigin = pixelAligned.topLeft();
        m_blobs = blankImage(pixelAligned.size(), key.devicePixelRatio);
        if (!m_blobs.isNull()) {
            QPainter painter(&m_blobs);
            painter.setRenderHint(QPainter::Antialiasing);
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
    key.tokens = frame.tokens;
    key.size = frame.size;
    key.colorScheme = frame.colorScheme;
    if (!m_motionKey || !(m_motionKey->first == key) || m_motionKey->second != devicePixelRatio) {
        m_motion = blankImage(frame.size, devicePixelRatio);
        if (!m_motion.isNull()) {
            QPainter painter(&m_motion);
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
        for (const WaveLineSpec& spec : WaveLineSpec::specs(key.mood))
            m_waveSprites.push_back(
                AmbientWaveLayer::lineSprite(key.mood, key.tokens, spec, key.size, key.devicePixelRatio));
        m_waveKey = key;
    }
    return m_waveSprites;
}

void SorvaneBackgroundRenderer::composeFrame(const Frame& frame, double devicePixelRatio)
{
    const StillKey key { frame.mood, frame.tokens, frame.size, devicePixelRatio };
    const QImage& still = stillLayer(key);
    // Animated frames are drawn into the same buffer; the still layer covers it completely.
    if (m_frame.size() != still.size() || m_frame.devicePixelRatio() != devicePixelRatio || !m_frame.isDetached())
        m_frame = blankImage(frame.size, devicePixelRatio);
    if (m_frame.isNull())
        return;
    QPainter painter(&m_frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(QPointF(0, 0), frame.size));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), still);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintRings(painter, frame, devicePixelRatio);
    painter.drawImage(m_blobOrigin, blobLayer(key));
    {
        // A wave line keeps its shape as it travels; only the moved sprite is drawn.
        const std::vector<WaveLineSpec> specs = WaveLineSpec::specs(frame.mood);
        const std::vector<AmbientWaveLayer::LineSprite>& sprites = waveSprites(key);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (size_t i = 0; i < specs.size() && i < sprites.size(); ++i) {
            const double travel = AmbientWaveLayer::travel(specs[i], frame.size, frame.wavePhase);
            painter.drawImage(sprites[i].origin - QPointF(travel, 0), sprites[i].image);
        }
        painter.restore();
    }
    if (frame.showsMotionLayer) {
        const SorvaneBackgroundMotion full { frame.tokens, frame.size, 1.0, frame.colorScheme };
        const SorvaneBackgroundMotion now { frame.tokens, frame.size, frame.glowPulse, frame.colorScheme };
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.setOpacity(full.peakOpacity() > 0 ? now.peakOpacity() / full.peakOpacity() : 0.0);
        painter.drawImage(QPointF(0, 0), motionGlow(frame, devicePixelRatio));
        painter.restore();
    }
    NoiseOverlay { grainOpacity(frame.tokens, frame.colorScheme), grainStep, NoiseOverlay::seedFor(frame.mood) }.paint(
        painter, frame.size);
}

void SorvaneBackgroundRenderer::paintRings(QPainter& painter, const Frame& frame, double devicePixelRatio)
{
    const FocusAmbientRings rings { frame.tokens.glow, frame.size, frame.ringExpansion, 3 };
    Frame key;
    key.tokens.glow = frame.tokens.glow;
    key.size = frame.size;
    if (!m_ringKey || !(m_ringKey->first == key) || m_ringKey->second != devicePixelRatio) {
        m_ringSprites.clear();
        for (int n = 0; n < rings.ringCount; ++n) {
            const FocusAmbientRings::Ring ring = rings.ring(n);
            const QPainterPath outline = ambientRingOutline(rings.naturalFrame(n));
            const double margin = Blur::spread(ring.blurRadius) + 1;
            const QRectF bounds = outline.boundingRect().adjusted(-margin, -margin, margin, margin);
            RingSprite sprite { blankImage(bounds.size(), devicePixelRatio), bounds.topLeft() };
            if (!sprite.image.isNull()) {
                QPainter p(&sprite.image);
                p.translate(-bounds.topLeft());
                Blur::drawShadow(p, outline, withOpacity(rings.glowColor, ring.opacity), ring.blurRadius);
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
    painter.setOpacity(painter.opacity() * FocusAmbientRings::groupOpacity);
    const QTransform base = painter.transform();
    for (int n = 0; n < rings.ringCount; ++n) {
        const FocusAmbientRings::Ring ring = rings.ring(n);
        QTransform place = ambientRingPlacement(frame.size, ring.offset, ring.rotationDegrees);
        place.scale(rings.scale(n), rings.scale(n));
        painter.setTransform(place * base);
        painter.drawImage(m_ringSprites[size_t(n)].origin, m_ringSprites[size_t(n)].image);
    }
    painter.restore();
}
