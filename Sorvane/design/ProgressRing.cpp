#include "design/ProgressRing.h"

#include "design/PaintLayer.h"
#include "design/Palette.h"
#include "design/PathGeometry.h"
#include "design/RowBands.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

ProgressRing::ProgressRing(double progress, double lineWidth, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_progress(progress)
    , m_lineWidth(lineWidth)
    , m_color(std::move(color))
    , m_shownProgress(std::clamp(progress, 0.0, 1.0))
    , m_frameProgress(std::clamp(progress, 0.0, 1.0))
{
    m_bodyProgress = m_frameProgress;
    m_driver = new AnimationDriver(this, [this](double now) { return m_shownProgress.isAnimating(now); });
    // A long break's glides need a few frames a second: on the shared grid they fall on the frames
    // of the break screen's ambient swells.
    m_driver->setOnFrameGrid(true);
    // Repaints between the glide's own frames (the break screen's pulses) show the ring as of its
    // last frame, from the kept picture.
    m_driver->setRepaint([this] {
        const double previous = m_frameProgress;
        m_frameProgress = std::clamp(displayedProgress(), 0.0, 1.0);
        if (m_frameProgress == previous)
            return;
        const QRect changed = changedRect(previous, m_frameProgress);
        m_pictureDirty |= changed;
        update(changed);
    });
}

void ProgressRing::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    const double now = m_driver->now();
    const double from = m_shownProgress.value(now);
    const double to = std::clamp(progress, 0.0, 1.0);
    // A break's countdown moves the arc's end by a fraction of a pixel each second: a glide that
    // short needs a few frames, not sixty a second.
    const double diameter = std::max(0.0, std::min(width(), height()) - m_lineWidth);
    const double travel = std::abs(to - from) * std::numbers::pi * diameter * devicePixelRatioF();
    m_driver->setFramesPerSecond(AnimationDriver::framesPerSecondFor(travel, progressDuration));
    m_shownProgress.animateTo(to, now, Animation::easeInOut(progressDuration));
    m_driver->kick();
}

void ProgressRing::setColor(const QColor& color)
{
    m_color = color;
    m_bodyProgress = m_frameProgress;
    update();
}

void ProgressRing::setLineWidth(double lineWidth)
{
    m_lineWidth = lineWidth;
    m_bodyProgress = m_frameProgress;
    update();
}

QRect ProgressRing::changedRect(double previous, double current)
{
    // The arc's colour ramps over its length, so a glide recolours all of it, but by less than half
    // an 8-bit level up to some point: a frame repaints from there to the moving end, until that
    // point nears the start and the whole ring is repainted once more.
    constexpr double closeToFull = 0.9;
    const double low = std::min(previous, current);
    const double high = std::max(previous, current);
    if (m_bodyProgress <= 0 || low <= 0 || high >= closeToFull) {
        m_bodyProgress = current;
        return rect();
    }
    // The colour at a fraction t of the turn is 0.4 + 0.6 t / progress of the colour's own.
    const double levelsPerTurn = 0.6 * 255 * std::abs(1 / m_bodyProgress - 1 / current);
    const double unchangedUpTo = levelsPerTurn > 0 ? 0.5 / levelsPerTurn : 1.0;
    if (unchangedUpTo < 0.4 * low) {
        m_bodyProgress = current;
        return rect();
    }
    const double from = std::min(low, unchangedUpTo);
    const QRectF circle = this->circle();
    const QPointF centre = circle.center();
    const double radius = circle.width() / 2;
    double left = centre.x();
    double right = centre.x();
    double top = centre.y();
    double bottom = centre.y();
    const int steps = std::max(2, int(std::ceil((high - from) * 64)));
    for (int i = 0; i <= steps; ++i) {
        const double angle = (from + (high - from) * i / steps) * 2 * std::numbers::pi - std::numbers::pi / 2;
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (i == 0) {
            left = right = point.x();
            top = bottom = point.y();
        }
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
    // Half the line and its round caps, the chords between the steps and the antialiased edge.
    const double reach = m_lineWidth / 2 + radius * (1 - std::cos(std::numbers::pi / 64)) + 2;
    return bounds.adjusted(-reach, -reach, reach, reach).toAlignedRect() & rect();
}

double ProgressRing::displayedProgress() const
{
    return m_shownProgress.value(m_driver->now());
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The ring is kept as a picture, placed pixel for pixel: the break screen's ambient frames
    // repaint what lies over the orb several times a second, and a stroke as large as the ring is
    // filled by the paint engine's worker threads. Only a glide draws the arc again, over a kept
    // track.
    const double ratio = wholePixelRatio(painter);
    if (ratio == 0) {
        paintTrack(painter);
        paintArc(painter, m_frameProgress);
        return;
    }
    const PictureKey key { ratio, size(), m_lineWidth, m_color };
    if (m_pictureKey != key) {
        if (!m_pictureKey || m_pictureKey->devicePixelRatio != ratio || m_pictureKey->size != size()
            || m_pictureKey->lineWidth != m_lineWidth) {
            m_track = QImage(size() * int(ratio), QImage::Format_ARGB32_Premultiplied);
            m_track.setDevicePixelRatio(ratio);
            m_track.fill(Qt::transparent);
            QPainter track(&m_track);
            paintTrack(track);
        }
        m_picture = m_track.copy();
        QPainter picture(&m_picture);
        paintArc(picture, m_frameProgress);
        m_pictureKey = key;
        m_pictureProgress = m_frameProgress;
        m_pictureDirty = {};
    } else if (m_pictureProgress != m_frameProgress) {
        // Only what the frames since the picture was drawn repainted changes in it.
        redrawPicture(m_pictureDirty, ratio);
        m_pictureProgress = m_frameProgress;
        m_pictureDirty = {};
    }
    painter.drawImage(QPointF(0, 0), m_picture);
}

void ProgressRing::redrawPicture(const QRect& area, double ratio)
{
    // The picture's part under the area back to the track, then the arc over it.
    const QRect pixels = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio)
                             .toAlignedRect()
                             .intersected(m_picture.rect());
    if (pixels.isEmpty())
        return;
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        std::memcpy(m_picture.scanLine(y) + qsizetype(pixels.left()) * 4,
            m_track.constScanLine(y) + qsizetype(pixels.left()) * 4, size_t(rowBytes));
    }
    QPainter picture(&m_picture);
    picture.setClipRect(QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio));
    paintArc(picture, m_frameProgress);
}

QRectF ProgressRing::circle() const
{
    const QRectF bounds(rect());
    const double side = std::min(bounds.width(), bounds.height());
    // The stroke is centred on the circle, so the circle sits half a line inside the square.
    const double inset = m_lineWidth / 2;
    return { bounds.center().x() - side / 2 + inset, bounds.center().y() - side / 2 + inset, side - 2 * inset,
        side - 2 * inset };
}

void ProgressRing::paintTrack(QPainter& painter) const
{
    const QRectF circle = this->circle();
    if (circle.width() <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPen track(QColor::fromRgbF(1, 1, 1, 0.07F), m_lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    track.setMiterLimit(10);
    painter.setPen(track);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
}

void ProgressRing::paintArc(QPainter& painter, double p) const
{
    const QRectF circle = this->circle();
    if (circle.width() <= 0 || p <= 0.0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QGradientStops stops { { 0.0, withOpacity(m_color, 0.4) }, { 1.0, m_color } };
    const QConicalGradient sweep
        = PathGeometry::clockwiseAngularGradient(circle.center(), -90.0, -90.0 + p * 360.0, stops);
    // Outlined once and filled in thin row bands: an arc as large as the ring, filled in one pass,
    // goes to the paint engine's worker threads, and a short break redraws it many times a second.
    QPainterPathStroker outline;
    outline.setWidth(m_lineWidth);
    outline.setCapStyle(Qt::RoundCap);
    outline.setJoinStyle(Qt::MiterJoin);
    outline.setMiterLimit(10);
    const QPainterPath arc = outline.createStroke(PathGeometry::circleArc(circle, 0.0, p, -90.0));
    const QBrush brush(sweep);
    RowBands::paint(
        painter, arc.boundingRect().toAlignedRect(), [&] { painter.fillPath(arc, brush); },
        RowBands::rowsPerOutlineBand);
}
