#include "design/AwarenessRing.h"

#include "design/Blur.h"
#include "design/Environment.h"
#include "design/Palette.h"
#include "design/PathGeometry.h"
#include "design/RowBands.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

AwarenessRing::AwarenessRing(
    double progress, QColor tint, double size, double lineWidth, CognitiveLoadLevel loadLevel, QWidget* parent)
    : OverflowingWidget(parent)
    , m_progress(progress)
    , m_tint(std::move(tint))
    , m_size(size)
    , m_lineWidth(lineWidth)
    , m_loadLevel(loadLevel)
    , m_shownProgress(std::clamp(progress, 0.0, 1.0))
{
    setAccessibleName(QStringLiteral("Awareness ring"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each pulse frame places kept layers and one small glow: cheap enough to draw once per band.
    setRowBands(RowBands::rowsPerBand);
    m_driver = new AnimationDriver(this, [this](double now) { return m_shownProgress.isAnimating(now); });
    m_driver->setRepaint([this] { updateDrawing(); });
    m_pulseTimer.setSingleShot(true);
    connect(&m_pulseTimer, &QTimer::timeout, this, [this] {
        // A pulse frame changes the halo and the dot's glow; the track, the arc and what lies
        // around the ring stay as they are.
        const QPointF center = QRectF(rect()).center();
        const double halo = std::ceil(1.15 * m_size / 2) + 2;
        updateDrawing(QRectF(center.x() - halo, center.y() - halo, 2 * halo, 2 * halo).toAlignedRect());
        const double glow
            = std::ceil(dotDiameter / 2 + Blur::spread(pulseAt(levelIndex(m_loadLevel), 1.0).glowRadius)) + 3;
        const QPointF dot = dotCenter(center, arcEnd(displayedProgress()));
        updateDrawing(QRectF(dot.x() - glow, dot.y() - glow, 2 * glow, 2 * glow).toAlignedRect());
        schedulePulseFrame();
    });
}

void AwarenessRing::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    const double now = m_driver->now();
    const double to = std::clamp(progress, 0.0, 1.0);
    // The score moves by a point or two a minute, the arc's end and the dot by a few pixels (none
    // below the arc's shortest sweep): a glide that short needs a few frames, not sixty a second.
    const double travel
        = std::abs(arcEnd(to) - arcEnd(m_shownProgress.value(now))) * std::numbers::pi * m_size * devicePixelRatioF();
    m_driver->setFramesPerSecond(AnimationDriver::framesPerSecondFor(travel, progressDuration));
    m_shownProgress.animateTo(to, now, Animation::easeInOut(progressDuration));
    m_driver->kick();
}

void AwarenessRing::setTint(const QColor& tint)
{
    m_tint = tint;
    updateDrawing();
}

void AwarenessRing::setLoadLevel(CognitiveLoadLevel level)
{
    if (m_loadLevel == level)
        return;
    m_loadLevel = level;
    // The glow's reach grows with the level.
    drawingRectChanged();
}

bool AwarenessRing::isPulsing() const
{
    return isVisible() && Environment::ambientAnimationsEnabled(this) && !Environment::reduceMotion(this);
}

QRectF AwarenessRing::drawingRect() const
{
    // The halo, the stroke's outer half and the dot with its widest glow at this level, all
    // measured from the centre.
    const Pulse widest = pulseAt(levelIndex(m_loadLevel), 1.0);
    const double reach = std::max({ 1.15 * m_size / 2, (m_size + m_lineWidth) / 2,
        m_size / 2 + dotDiameter / 2 + Blur::spread(widest.glowRadius) });
    const QPointF center = QRectF(rect()).center();
    return { center.x() - reach, center.y() - reach, 2 * reach, 2 * reach };
}

double AwarenessRing::pulsePeriod(int levelIndex)
{
    return 3.2 - 0.6 * levelIndex;
}

double AwarenessRing::pulseValue(int levelIndex, double secondsSinceReferenceDate)
{
    const double period = pulsePeriod(levelIndex);
    return (std::sin(2.0 * std::numbers::pi * secondsSinceReferenceDate / period) + 1.0) / 2.0;
}

AwarenessRing::Pulse AwarenessRing::pulseAt(int levelIndex, double p)
{
    const double l = levelIndex;
    return Pulse {
        (0.03 * l + 0.07) * p + 0.07,
        (0.05 * l + 0.25) * p + 0.3,
        (2.0 * l + 5.0) * p + 5.0,
    };
}

double AwarenessRing::nextPulseFrameDelay(int levelIndex, double secondsSinceReferenceDate)
{
    // The sine's step between two frames that straddle its zero crossing, where it is steepest.
    const double frame = 1.0 / pulseFrameRate;
    const double largestStep = std::sin(std::numbers::pi * frame / pulsePeriod(levelIndex));
    return AnimationDriver::spacedFrameDelay([levelIndex](double t) { return pulseValue(levelIndex, t); },
        secondsSinceReferenceDate, largestStep, pulseFrameRate, longestPulseFrameInterval);
}

void AwarenessRing::schedulePulseFrame()
{
    const double now = Environment::timeSource(this).date().secondsSinceReferenceDate;
    const double delay = nextPulseFrameDelay(levelIndex(m_loadLevel), now);
    m_pulseTimer.start(static_cast<int>(std::lround(1000.0 * delay)));
}

double AwarenessRing::arcEnd(double progress)
{
    const double q = gapFraction / 2;
    return (1.0 - 2.0 * q) * std::clamp(progress, 0.15, 1.0) + q;
}

AwarenessRing::Pulse AwarenessRing::currentPulse() const
{
    const int level = levelIndex(m_loadLevel);
    if (!Environment::ambientAnimationsEnabled(this) || Environment::reduceMotion(this))
        return pulseAt(level, 0.0);
    const Date date = Environment::timeSource(this).date();
    return pulseAt(level, pulseValue(level, date.secondsSinceReferenceDate));
}

double AwarenessRing::displayedProgress() const
{
    return m_shownProgress.value(m_driver->now());
}

QSize AwarenessRing::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_size));
    return QSize(side, side);
}

bool AwarenessRing::event(QEvent* event)
{
    const bool handled = OverflowingWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        updatePulseTimer();
        break;
    default:
        if (event->type() == EnvironmentChangeEvent::eventType())
            updatePulseTimer();
        break;
    }
    return handled;
}

void AwarenessRing::updatePulseTimer()
{
    if (isPulsing()) {
        if (!m_pulseTimer.isActive())
            schedulePulseFrame();
    } else if (m_pulseTimer.isActive()) {
        m_pulseTimer.stop();
    }
    updateDrawing();
}

namespace {

// The position of a point within its device pixel, in points.
QPointF pixelPhase(const QPainter& painter, const QPointF& point, double devicePixelRatio)
{
    const QPointF device = painter.deviceTransform().map(point);
    return (device - QPointF(std::floor(device.x()), std::floor(device.y()))) / devicePixelRatio;
}

// Part of the ring drawn around a centre at phase within its pixel, in a square of half side reach.
QImage renderSprite(
    double reach, const QPointF& phase, double devicePixelRatio, const std::function<void(QPainter&, QPointF)>& draw)
{
    const int side = int(std::ceil(2 * reach * devicePixelRatio)) + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QPointF(reach, reach) + phase);
    return image;
}

}

void AwarenessRing::paintHalo(QPainter& painter, const QPointF& center, double opacity) const
{
    QRadialGradient halo(center, 0.55 * m_size);
    halo.setColorAt(0.25 / 0.55, withOpacity(m_tint, opacity));
    halo.setColorAt(1.0, withOpacity(m_tint, 0.0));
    const double haloRadius = 1.15 * m_size / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(center, haloRadius, haloRadius);
}

void AwarenessRing::paintTrackAndArc(QPainter& painter, const QPointF& center, double end) const
{
    const QRectF ring(center.x() - m_size / 2, center.y() - m_size / 2, m_size, m_size);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.07F), m_lineWidth));
    painter.drawEllipse(ring);

    // Arc, from just after the top gap clockwise to its end, the colour strengthening on the way.
    const double q = gapFraction / 2;
    const QGradientStops stops { { 0.0, withOpacity(m_tint, 0.35) }, { 1.0, m_tint } };
    const QConicalGradient sweep = PathGeometry::clockwiseAngularGradient(center, -90.0, 270.0, stops);
    painter.setPen(QPen(QBrush(sweep), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.drawPath(PathGeometry::circleArc(ring, q, end, -90.0));
}

QPointF AwarenessRing::dotCenter(const QPointF& center, double end) const
{
    const double theta = (end * 360.0 - 90.0) * std::numbers::pi / 180.0;
    return center + QPointF(std::cos(theta), std::sin(theta)) * (m_size / 2);
}

void AwarenessRing::paintGlow(QPainter& painter, const QPointF& dot, const Pulse& pulse) const
{
    QPainterPath disc;
    disc.addEllipse(dot, dotDiameter / 2, dotDiameter / 2);
    Blur::drawGlow(painter, disc, withOpacity(m_tint, pulse.glowOpacity), pulse.glowRadius);
}

void AwarenessRing::paintDot(QPainter& painter, const QPointF& dot) const
{
    // The dot at the arc's end, with a small highlight up and to the left.
    QPainterPath disc;
    disc.addEllipse(dot, dotDiameter / 2, dotDiameter / 2);
    painter.fillPath(disc, m_tint);
    QPainterPath highlight;
    highlight.addEllipse(dot + QPointF(-1, -1), 1.5, 1.5);
    painter.fillPath(highlight, QColor::fromRgbF(1, 1, 1, 0.35F));
}

void AwarenessRing::paintUncached(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center = QRectF(rect()).center();
    const Pulse pulse = currentPulse();
    const double end = arcEnd(displayedProgress());
    paintHalo(painter, center, pulse.haloOpacity);
    paintTrackAndArc(painter, center, end);
    const QPointF dot = dotCenter(center, end);
    paintGlow(painter, dot, pulse);
    paintDot(painter, dot);
    painter.restore();
}

void AwarenessRing::paintDrawing(QPainter& painter)
{
    // The kept layers are placed pixel for pixel: whole device pixels per point, moves only. The
    // painter's own mapping counts, not its device's ratio: a widget rendered into a 2x image
    // paints through a device that reports its screen's.
    const QTransform& device = painter.deviceTransform();
    const double dpr = device.m11();
    if (device.type() > QTransform::TxScale || dpr != device.m22() || dpr < 1 || dpr != std::round(dpr)) {
        paintUncached(painter);
        return;
    }
    // The halo (drawn at full strength and faded per frame), the track and the arc change only with
    // the tint, the size and the progress; the glow changes with the pulse and is drawn once a frame
    // for the widget and the pieces that show its overflow.
    const QPointF center = QRectF(rect()).center();
    const Pulse pulse = currentPulse();
    const double end = arcEnd(displayedProgress());
    const SpriteKey key { dpr, pixelPhase(painter, center, dpr), m_tint, m_size, m_lineWidth, end };
    const double haloReach = std::ceil(1.15 * m_size / 2) + 1;
    const double bodyReach = std::ceil((m_size + m_lineWidth) / 2) + 1;
    SpriteKey haloKey = key;
    haloKey.end = 0;
    if (m_haloKey != haloKey) {
        m_halo
            = renderSprite(haloReach, key.phase, dpr, [this](QPainter& p, const QPointF& c) { paintHalo(p, c, 1.0); });
        m_haloKey = haloKey;
    }
    if (m_bodyKey != key) {
        m_body = renderSprite(
            bodyReach, key.phase, dpr, [this, end](QPainter& p, const QPointF& c) { paintTrackAndArc(p, c, end); });
        m_bodyKey = key;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double opacity = painter.opacity();
    painter.setOpacity(opacity * pulse.haloOpacity);
    painter.drawImage(center - key.phase - QPointF(haloReach, haloReach), m_halo);
    painter.setOpacity(opacity);
    painter.drawImage(center - key.phase - QPointF(bodyReach, bodyReach), m_body);
    const QPointF dot = dotCenter(center, end);
    const GlowKey glowKey { dpr, pixelPhase(painter, dot, dpr), m_tint, end, pulse.glowRadius, pulse.glowOpacity };
    const double glowReach = std::ceil(dotDiameter / 2 + Blur::spread(pulse.glowRadius)) + 2;
    if (m_glowKey != glowKey) {
        // The dot lies on its glow: one sprite for both, placed once per band rather than the dot's
        // outline filled once per band.
        m_glow = renderSprite(glowReach, glowKey.phase, dpr, [this, &pulse](QPainter& p, const QPointF& c) {
            paintGlow(p, c, pulse);
            paintDot(p, c);
        });
        m_glowKey = glowKey;
    }
    painter.drawImage(dot - glowKey.phase - QPointF(glowReach, glowReach), m_glow);
    painter.restore();
}
