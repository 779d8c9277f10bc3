/*
 * Draws the backdrop's wave lines. Each spec gives sampled sine points, smoothed into a quadratic
 * path, stroked twice for a glow, and drawn through drawBlurredLayer with a vertical mask that
 * hides the upper part. paint() renders all lines of the mood together, clipped to the band they
 * cross. lineSprite() renders one line at phase 0 over a longer stretch, so a caller can slide it
 * left by travel() instead of redrawing it.
 */
#include "design/AmbientWaveLayer.h"

#include "design/PaintLayer.h"
#include "design/Palette.h"
#include "design/SorvaneBackgroundLayers.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Points from the left overhang, 1.08 W / 14 apart, count of them.
std::vector<QPointF> pointsAlong(const WaveLineSpec& spec, const QSizeF& size, double phase, int count)
{
    constexpr double twoPi = 2.0 * std::numbers::pi;
    const double width = size.width();
    const double base = spec.baseYRatio * size.height();
    const double amplitude = spec.amplitudeRatio * size.height();
    // The wavelength is never shorter than 45 % of the width, so the 1.08 W span holds at most 2.4
    // wavelengths, whatever the spec's ratio.
    const double wavelength = std::max(spec.wavelengthRatio * width, 0.45 * width);
    // Phase 1 advances the sine by drift full turns, which moves the line left by drift
    // wavelengths, the same amount travel() reports.
    const double shift = phase * twoPi * spec.drift;

    std::vector<QPointF> points;
    points.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Point i sits at -0.04 W + i × 1.08 W / 14. With W = 100 and fifteen points they run from
        // -4 to 104; a larger count keeps extending right at the same spacing.
        const double x = -0.04 * width + 1.08 * width * double(i) / 14.0;
        // A zero-width canvas has no wavelength; its line is flat at the seed phase.
        const double along = wavelength > 0 ? x / wavelength * twoPi : 0.0;
        const double a = along + spec.phaseSeed + shift;
        // A half-frequency sine at 22 % of the amplitude is added to the main one, so neighbouring
        // crests differ in height. Both terms depend on a, so a phase shift moves them together.
        const double y = std::sin(a) * amplitude + base + std::sin(0.5 * a + 0.25 * spec.phaseSeed) * amplitude * 0.22;
        points.emplace_back(x, y);
    }
    return points;
}

QPainterPath smoothed(const std::vector<QPointF>& points)
{
    QPainterPath path;
    // Needs at least two points: front() and points[size - 2] are read without a check.
    path.moveTo(points.front());
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const QPointF mid = (points[k] + points[k + 1]) / 2.0;
        // Each sample becomes a control point and the curve passes through the midpoints between
        // neighbours; the final segment ends exactly on the last sample.
        path.quadTo(points[k], mid);
    }
    const QPointF lastMid = (points[points.size() - 2] + points.back()) / 2.0;
    path.quadTo(lastMid, points.back());
    return path;
}

// The waves fade in below 42 % of the height.
void fadeMask(QPainter& p, const QRectF& area)
{
    QLinearGradient gradient(0, area.top(), 0, area.bottom());
    gradient.setColorAt(0.0, Qt::transparent);
    gradient.setColorAt(0.42, Qt::transparent);
    gradient.setColorAt(0.52, QColor::fromRgbF(1, 1, 1, 0.35f));
    gradient.setColorAt(0.65, QColor::fromRgbF(1, 1, 1, 0.8f));
    gradient.setColorAt(0.78, Qt::white);
    gradient.setColorAt(1.0, Qt::white);
    p.fillRect(area, gradient);
}

// A soft glow stroke under the line itself.
void strokeLine(QPainter& p, const WaveLineSpec& spec, const QPainterPath& path, const QColor& lifted)
{
    p.setBrush(Qt::NoBrush);
    const QColor color = withOpacity(lifted, spec.opacity);
    p.setPen(QPen(
        withOpacity(color, spec.opacity * 0.35), 2.4 * spec.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(color, spec.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

constexpr double blurRadius = 0.8;

}

std::vector<QPointF> AmbientWaveLayer::wavePoints(const WaveLineSpec& spec, const QSizeF& size, double phase)
{
    return pointsAlong(spec, size, phase, 15);
}

QPainterPath AmbientWaveLayer::wavePath(const WaveLineSpec& spec, const QSizeF& size, double phase)
{
    return smoothed(wavePoints(spec, size, phase));
}

double AmbientWaveLayer::travel(const WaveLineSpec& spec, const QSizeF& size, double phase)
{
    const double wavelength = std::max(spec.wavelengthRatio * size.width(), 0.45 * size.width());
    return phase * spec.drift * wavelength;
}

AmbientWaveLayer::LineSprite AmbientWaveLayer::lineSprite(
    FocusMood mood, const FocusMoodTokens& tokens, const WaveLineSpec& spec, const QSizeF& size, double dpr)
{
    LineSprite sprite;
    if (size.isEmpty())
        return sprite;
    const double step = 1.08 * size.width() / 14.0;
    // Fifteen points cover the canvas at phase 0; extra steps cover the travel at phase 1, plus
    // one more. With width 140 the step is 10.8, and a travel of 50 adds ceil(4.63) = 5, giving 21
    // points.
    const int count = 15 + int(std::ceil(travel(spec, size, 1.0) / step)) + 1;
    const QPainterPath path = smoothed(pointsAlong(spec, size, 0.0, count));
    const double halfWidth = 1.2 * spec.lineWidth;
    // Room for the blur: three radii rounded up plus two, which is 5 points, beyond the stroke's
    // 1.2 line-width half reach.
    const double margin = std::ceil(3.0 * blurRadius) + 2.0;
    const QRectF reach = path.controlPointRect().adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth);
    const QRectF bounds = reach.adjusted(-margin, -margin, margin, margin);
    // Whole device pixels, so that the phase-0 sprite drawn unmoved lands where the layer would.
    sprite.origin = QPointF(std::floor(bounds.left() * dpr) / dpr, std::floor(bounds.top() * dpr) / dpr);
    const QSize pixels(int(std::ceil((bounds.right() - sprite.origin.x()) * dpr)),
        int(std::ceil((bounds.bottom() - sprite.origin.y()) * dpr)));
    sprite.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // An image too large to allocate comes back null, and then an empty sprite is returned.
    if (sprite.image.isNull())
        return {};
    sprite.image.setDevicePixelRatio(dpr);
    sprite.image.fill(Qt::transparent);
    QPainter painter(&sprite.image);
    painter.translate(-sprite.origin);
    const QRectF area(QPointF(0, 0), size);
    const QColor lifted = lineColor(mood, tokens);
    drawBlurredLayer(
        painter, reach, blurRadius, BlendMode::normal, 1.0, [&](QPainter& p) { strokeLine(p, spec, path, lifted); },
        [area](QPainter& p) { fadeMask(p, area); });
    return sprite;
}

QColor AmbientWaveLayer::lineColor(FocusMood mood, const FocusMoodTokens& tokens)
{
    return blendColor(tokens.line, Qt::white, WaveLineSpec::lineColorLift(mood));
}

void AmbientWaveLayer::paint(QPainter& painter) const
{
    if (size.isEmpty())
        return;
    const QRectF area(QPointF(0, 0), size);
    const std::vector<WaveLineSpec> specs = WaveLineSpec::specs(mood);
    const QColor lifted = lineColor(mood, tokens);
    std::vector<QPainterPath> paths;
    QRectF reach;
    for (const WaveLineSpec& spec : specs) {
        paths.push_back(wavePath(spec, size, phase));
        const double halfWidth = 1.2 * spec.lineWidth;
        reach |= paths.back().controlPointRect().adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth);
    }
    // Only the band the lines cross is rendered and blurred.
    const QRectF bounds = reach & area;
    if (bounds.isEmpty())
        return;

    const auto draw = [&](QPainter& p) {
        for (size_t i = 0; i < specs.size(); ++i)
            strokeLine(p, specs[i], paths[i], lifted);
    };
    drawBlurredLayer(
        painter, bounds, blurRadius, BlendMode::normal, 1.0, draw, [area](QPainter& p) { fadeMask(p, area); });
}
