#include "design/ProgressRing.h"

#include "design/Palette.h"
#include "design/PathGeometry.h"

#include <QPainter>
#include <algorithm>

ProgressRing::ProgressRing(double progress, double lineWidth, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_progress(progress)
    , m_lineWidth(lineWidth)
    , m_color(std::move(color))
    , m_shownProgress(std::clamp(progress, 0.0, 1.0))
{
    m_driver = new AnimationDriver(this, [this](double now) { return m_shownProgress.isAnimating(now); });
}

void ProgressRing::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    m_shownProgress.animateTo(std::clamp(progress, 0.0, 1.0), m_driver->now(), Animation::easeInOut(progressDuration));
    m_driver->kick();
}

void ProgressRing::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ProgressRing::setLineWidth(double lineWidth)
{
    m_lineWidth = lineWidth;
    update();
}

double ProgressRing::displayedProgress() const
{
    return m_shownProgress.value(m_driver->now());
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const double side = std::min(bounds.width(), bounds.height());
    // The stroke is centred on the circle, so the circle sits half a line inside the square.
    const double inset = m_lineWidth / 2;
    const QRectF circle(bounds.center().x() - side / 2 + inset, bounds.center().y() - side / 2 + inset,
        side - 2 * inset, side - 2 * inset);
    if (circle.width() <= 0)
        return;

    QPen track(QColor::fromRgbF(1, 1, 1, 0.07F), m_lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    track.setMiterLimit(10);
    painter.setPen(track);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);

    const double p = std::clamp(displayedProgress(), 0.0, 1.0);
    if (p <= 0.0)
        return;
    const QGradientStops stops { { 0.0, withOpacity(m_color, 0.4) }, { 1.0, m_color } };
    const QConicalGradient sweep
        = PathGeometry::clockwiseAngularGradient(circle.center(), -90.0, -90.0 + p * 360.0, stops);
    QPen arc(QBrush(sweep), m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    arc.setMiterLimit(10);
    painter.setPen(arc);
    painter.drawPath(PathGeometry::circleArc(circle, 0.0, p, -90.0));
}
