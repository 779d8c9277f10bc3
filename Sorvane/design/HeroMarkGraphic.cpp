#include "design/HeroMarkGraphic.h"

#include "design/Blur.h"
#include "design/Environment.h"
#include "design/PaintLayer.h"
#include "design/Palette.h"
#include "design/PathGeometry.h"
#include "design/RowBands.h"
#include "design/SorvaneBackgroundLayers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double ringRotation = -54.0; // degrees
constexpr double trimFrom = 0.11;
constexpr double trimTo = 0.945;

double between(double rest, double pulse, double p)
{
    return rest + (pulse - rest) * p;
}

QColor lime(double opacity = 1.0)
{
    return withOpacity(Palette::accent(), opacity);
}

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

// A radial gradient whose colours run from startRadius to endRadius, the first colour filling the
// inside.
QRadialGradient radial(const QPointF& center, double startRadius, double endRadius, const QGradientStops& stops)
{
    QRadialGradient gradient(center, endRadius);
    const double start = endRadius > 0 ? startRadius / endRadius : 0.0;
    for (const auto& [position, color] : stops)
        gradient.setColorAt(start + (1.0 - start) * position, color);
    if (start > 0 && !stops.isEmpty())
        gradient.setColorAt(0.0, stops.front().second);
    return gradient;
}

QGradientStops evenStops(std::initializer_list<QColor> colors)
{
    QGradientStops stops;
    const double last = double(colors.size() - 1);
    int i = 0;
    for (const QColor& color : colors)
        stops.append({ last > 0 ? i++ / last : 0.0, color });
    return stops;
}

// The trimmed ring in the ring's own unrotated square (centred on the origin).
QPainterPath ringArc(double frameSize)
{
    const double d = HeroMarkGraphic::ringDiameter(frameSize);
    return PathGeometry::circleArc(QRectF(-d / 2, -d / 2, d, d), trimFrom, trimTo, 0.0);
}

// Values kept by two sizes (the frame size and a width or a pixel density): a few marks are on
// screen at once (About, the tour, the done step), each drawn on every frame of its pulse.
template<typename Value> struct KeptBy {
    double first { 0 };
    double second { 0 };
    Value value;
};

template<typename Value, typename Make>
const Value& kept(std::vector<KeptBy<Value>>& entries, double first, double second, Make make)
{
    for (const KeptBy<Value>& entry : entries) {
        if (entry.first == first && entry.second == second)
            return entry.value;
    }
    if (entries.size() >= 8)
        entries.erase(entries.begin());
    entries.push_back({ first, second, make() });
    return entries.back().value;
}

// The outline of a ring stroke of the given width, turned by the ring's rotation, centred on the
// origin: stroking it on every frame cost more than filling it.
const QPainterPath& ringStrokeAtOrigin(double frameSize, double width)
{
    static std::vector<KeptBy<QPainterPath>> outlines;
    return kept(outlines, frameSize, width, [&] {
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setMiterLimit(5); // ten line widths measured across the join
        QTransform turn;
        turn.rotate(ringRotation);
        return turn.map(stroker.createStroke(ringArc(frameSize)));
    });
}

// The outline of a ring stroke of the given width, turned by the ring's rotation and placed at center.
QPainterPath ringStroke(const QPointF& center, double frameSize, double width)
{
    return ringStrokeAtOrigin(frameSize, width).translated(center);
}

QPainterPath disc(const QPointF& center, double diameter)
{
    QPainterPath path;
    path.addEllipse(center, diameter / 2, diameter / 2);
    return path;
}

// The flat mark's soft glow at rest scale, centred in an image of device pixels.
const QImage& flatGlowLayer(double frameSize, double pixelScale)
{
    static std::vector<KeptBy<QImage>> glows;
    return kept(glows, frameSize, pixelScale, [&] {
        const double f = frameSize;
        const double sigma = f / 24 * pixelScale;
        const int side = int(std::ceil((1.1 * f + 2 * (f / 24) * 3.0) * pixelScale)) + 2;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull()) {
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(side / 2.0, side / 2.0);
            p.scale(pixelScale, pixelScale);
            p.setPen(Qt::NoPen);
            p.setBrush(radial(QPointF(), f / 30, f / 2, evenStops({ lime(0.2), lime(0.0) })));
            p.drawEllipse(QRectF(-f / 2, -f / 2, f, f));
            p.end();
            Blur::gaussianBlur(image, sigma);
        }
        return image;
    });
}

// The flat ring at rest, filled once per size, pixel density and position within a device pixel,
// in an image of device pixels whose pixel (pad, pad) holds the device pixel the centre falls in.
struct KeptRing {
    double frameSize { 0 };
    double pixelScale { 0 };
    QPointF fraction;
    QImage image;
    int pad { 0 };
};

const KeptRing& flatRingLayer(double frameSize, double pixelScale, const QPointF& fraction)
{
    static std::vector<KeptRing> rings;
    for (const KeptRing& ring : rings) {
        if (ring.frameSize == frameSize && ring.pixelScale == pixelScale && ring.fraction == fraction)
            return ring;
    }
    if (rings.size() >= 8)
        rings.erase(rings.begin());
    const QPainterPath& outline = ringStrokeAtOrigin(frameSize, HeroMarkGraphic::flatLineWidth(frameSize));
    const QRectF reach = outline.boundingRect();
    const double extent = std::max({ -reach.left(), reach.right(), -reach.top(), reach.bottom() });
    KeptRing ring { frameSize, pixelScale, fraction, {}, int(std::ceil(extent * pixelScale)) + 2 };
    const int side = 2 * ring.pad + 1;
    ring.image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    if (!ring.image.isNull()) {
        ring.image.fill(Qt::transparent);
        QPainter p(&ring.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(ring.pad + fraction.x(), ring.pad + fraction.y());
        p.scale(pixelScale, pixelScale);
        p.fillPath(outline, lime());
    }
    rings.push_back(std::move(ring));
    return rings.back();
}

// Fills the flat ring centred at center: a kept image placed on the device grid where the painter
// only moves and scales evenly (filling the outline anew cost most of a frame, once per band),
// else the outline itself.
void fillFlatRing(QPainter& painter, const QPointF& center, double frameSize)
{
    const QTransform device = painter.deviceTransform();
    const double pixelScale = device.m11();
    if (device.type() > QTransform::TxScale || pixelScale <= 0 || device.m22() != pixelScale) {
        painter.fillPath(ringStroke(center, frameSize, HeroMarkGraphic::flatLineWidth(frameSize)), lime());
        return;
    }
    const QPointF at = device.map(center);
    const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
    const KeptRing& ring = flatRingLayer(frameSize, pixelScale, at - QPointF(pixel));
    if (ring.image.isNull())
        return;
    painter.save();
    // Undoes what the paint device adds (its offset, its pixel ratio) too, so the image lands 1:1.
    painter.resetTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.drawImage(pixel - QPoint(ring.pad, ring.pad), ring.image);
    painter.restore();
}

// Scales about the mark's centre.
QPointF scaledAbout(const QPointF& center, const QPointF& point, double scale)
{
    return center + (point - center) * scale;
}

}

HeroMarkGraphic::HeroMarkGraphic(double frameSize, bool isPulsing, HeroMarkStyle style, QWidget* parent)
    : OverflowingWidget(parent)
    , m_frameSize(frameSize)
    , m_style(style)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_frameTimer.setSingleShot(true);
    // The flat mark is a kept glow and ring placed each frame; the neon tube's blurred layers are
    // too dear to draw once per band.
    setRowBands(style == HeroMarkStyle::flat ? RowBands::rowsPerBand : 0);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        updateDrawing();
        scheduleFrame();
    });
    setPulsing(isPulsing);
}

HeroMarkGraphic::HeroMarkGraphic(double frameSize, bool isPulsing, bool iconMode, QWidget* parent)
    : HeroMarkGraphic(frameSize, isPulsing, HeroMarkStyle::neonTube, parent)
{
    m_iconMode = iconMode;
}

void HeroMarkGraphic::setPulsing(bool pulsing)
{
    if (m_isPulsing == pulsing && (m_loop.has_value() == pulsing))
        return;
    m_isPulsing = pulsing;
    if (pulsing) {
        m_loop = RepeatingAnimation { now(), pulseHalfCycle, Easing::easeInOut, true };
        if (isVisible())
            scheduleFrame();
    } else {
        m_loop.reset();
        m_frameTimer.stop();
    }
    updateDrawing();
}

double HeroMarkGraphic::now() const
{
    return Environment::timeSource(this).steadySeconds();
}

void HeroMarkGraphic::scheduleFrame()
{
    if (m_loop)
        m_frameTimer.start(int(std::lround(1000 * nextFrameDelay(*m_loop, now()))));
}

double HeroMarkGraphic::nextFrameDelay(const RepeatingAnimation& loop, double now)
{
    const double frame = 1.0 / pulseFramesPerSecond;
    // What the pulse moves between two frames at its fastest, in the middle of a swing.
    const double middle = loop.start + loop.duration / 2;
    const double largestStep = std::abs(loop.progress(middle + frame / 2) - loop.progress(middle - frame / 2));
    return AnimationDriver::spacedFrameDelay(
        [&loop](double t) { return loop.progress(t); }, now, largestStep, pulseFramesPerSecond, longestFrameInterval);
}

double HeroMarkGraphic::pulse() const
{
    return m_loop ? m_loop->progress(now()) : 0.0;
}

QRectF HeroMarkGraphic::drawingRect() const
{
    // From the centre: the neon's outer glow ring and halo blur, scaled by 1.12 at the pulse's top,
    // or the flat glow's blur.
    const double f = m_frameSize;
    const double base = neonBaseWidth(f);
    const double neon
        = 1.12 * std::max(0.37 * f + 1.1 * base + Blur::spread(0.85 * base), 0.5 * f + Blur::spread(0.05 * f));
    const double flat = 1.06 * 0.5 * f + Blur::spread(f / 24);
    const double reach = m_style == HeroMarkStyle::flat ? flat : neon;
    const QPointF center = QRectF(rect()).center();
    return { center.x() - reach, center.y() - reach, 2 * reach, 2 * reach };
}

QSize HeroMarkGraphic::sizeHint() const
{
    const int side = int(std::ceil(m_frameSize));
    return { side, side };
}

QPointF HeroMarkGraphic::dotOffset(double frameSize)
{
    return { 0.37 * frameSize * 0.7181262977631883, 0.37 * frameSize * -0.695912796592315 };
}

double HeroMarkGraphic::flatLineWidth(double frameSize)
{
    return std::max(0.025 * frameSize, 1.0);
}

double HeroMarkGraphic::neonBaseWidth(double frameSize)
{
    return std::max(0.092 * frameSize, 2.0);
}

void HeroMarkGraphic::paintFlat(QPainter& painter, const QPointF& center, double frameSize, double pulse)
{
    const double f = frameSize;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Glow: blurred once per size and pixel density, then only scaled and faded with the pulse (a
    // blur on every frame cost a tenth of a core while the mark pulsed).
    const double glowScale = between(0.97, 1.06, pulse);
    const double glowOpacity = between(0.38, 0.52, pulse);
    const double pixelScale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const QImage& glow = flatGlowLayer(f, pixelScale);
    if (!glow.isNull()) {
        painter.save();
        painter.translate(center);
        painter.scale(glowScale / pixelScale, glowScale / pixelScale);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(painter.opacity() * glowOpacity);
        painter.drawImage(QPointF(-glow.width() / 2.0, -glow.height() / 2.0), glow);
        painter.restore();
    }

    // Ring.
    fillFlatRing(painter, center, f);

    // Dot: it grows and moves out with the pulse, scaled about the mark's centre.
    const double dotScale = between(1.0, 1.15, pulse);
    painter.fillPath(disc(scaledAbout(center, center + dotOffset(f), dotScale), f / 15 * dotScale), lime());
    painter.restore();
}

void HeroMarkGraphic::paintNeonTube(
    QPainter& painter, const QPointF& center, double frameSize, double pulse, bool iconMode)
{
    const double f = frameSize;
    const double base = neonBaseWidth(f);
    const double d = 0.115 * f;
    const double stackScale = between(1.0, 1.12, pulse);
    const double reach = 0.8 * f;
    const QRectF bounds(center.x() - reach, center.y() - reach, 2 * reach, 2 * reach);

    PaintLayer stack(painter, bounds);
    stack.setOpacity(between(0.92, 1.0, pulse));
    QPainter& p = stack.painter();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(center);
    p.scale(stackScale, stackScale);
    p.translate(-center);

    // 1. Outer glow: halo and wide glow ring.
    if (!iconMode) {
        const QRectF square(center.x() - f / 2, center.y() - f / 2, f, f);
        drawBlurredLayer(p, square, 0.05 * f, BlendMode::normal, 1.0, [&](QPainter& q) {
            q.setPen(Qt::NoPen);
            q.setBrush(radial(center, 0.04 * f, 0.42 * f, evenStops({ lime(0.22), lime(0.08), lime(0.0) })));
            q.drawEllipse(square);
        });
        Blur::drawGlow(p, ringStroke(center, f, base * 2.2), lime(0.45), base * 0.85);
    }
    // 2. Inner glow ring.
    Blur::drawGlow(p, ringStroke(center, f, base * 1.35), lime(0.55), base * 0.35);

    // 3. Tube, its gradient turning with the ring.
    const QGradientStops tubeStops { { 0.0, white(0.95) }, { 0.18, lime() },
        { 0.55, QColor::fromRgbF(0.78f, 0.88f, 0.0f) }, { 0.82, lime(0.75) }, { 1.0, white(0.85) } };
    p.fillPath(ringStroke(center, f, base),
        PathGeometry::clockwiseAngularGradient(center, -120.0 + ringRotation, 240.0 + ringRotation, tubeStops));

    // 4. Specular line: its gradient turns with the ring, its mask stays upright.
    {
        const double ring = ringDiameter(f);
        const QRectF ringSquare(center.x() - ring / 2, center.y() - ring / 2, ring, ring);
        PaintLayer specular(p, ringSquare.adjusted(-base, -base, base, base));
        specular.setBlendMode(BlendMode::plusLighter);
        specular.setMask([ringSquare](QPainter& m) {
            QLinearGradient fade(ringSquare.topLeft(), ringSquare.bottomLeft());
            fade.setStops(evenStops({ Qt::white, white(0.15), QColor(0, 0, 0, 0) }));
            m.fillRect(ringSquare, fade);
        });
        QPainter& s = specular.painter();
        s.translate(center);
        s.rotate(ringRotation);
        QLinearGradient shine(QPointF(0, -ring / 2), QPointF(0, ring / 2));
        shine.setColorAt(0, white(0.95));
        shine.setColorAt(1, white(0.05));
        QPainterPathStroker stroker;
        stroker.setWidth(base * 0.34);
        stroker.setCapStyle(Qt::RoundCap);
        s.fillPath(stroker.createStroke(ringArc(f)), shine);
    }

    // 5. Bead, scaled about the mark's centre.
    const double beadScale = between(1.0, 1.15, pulse);
    p.save();
    p.translate(center);
    p.scale(beadScale, beadScale);
    p.translate(-center);
    const QPointF bead = center + dotOffset(f);
    Blur::drawGlow(p, disc(bead, 1.8 * d), lime(0.55), 0.45 * d);
    const QRectF core(bead.x() - d / 2, bead.y() - d / 2, d, d);
    const QPointF light(core.left() + 0.34 * d, core.top() + 0.28 * d);
    p.fillPath(disc(bead, d),
        radial(light, 0.0, 0.55 * d, evenStops({ Qt::white, lime(), QColor::fromRgbF(0.72f, 0.82f, 0.0f) })));
    p.fillPath(disc(bead + QPointF(-0.14 * d, -0.16 * d), 0.22 * d), white(0.92));
    p.restore();
}

void HeroMarkGraphic::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loop)
        scheduleFrame();
}

void HeroMarkGraphic::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The pulse keeps its phase; only the repaints stop while nobody can see them.
    m_frameTimer.stop();
}

void HeroMarkGraphic::paintDrawing(QPainter& painter)
{
    const QPointF center = QRectF(rect()).center();
    if (m_style == HeroMarkStyle::flat)
        paintFlat(painter, center, m_frameSize, pulse());
    else
        paintNeonTube(painter, center, m_frameSize, pulse(), m_iconMode);
}
