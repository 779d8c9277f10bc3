#include "design/AmbientWaveLayer.h"

#include "design/PaintLayer.h"
#include "design/Palette.h"
#include "design/SorvaneBackgroundLayers.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<QPointF> AmbientWaveLayer::wavePoints(const WaveLineSpec& spec, const QSizeF& size, double phase)
{
    constexpr double twoPi = 2.0 * std::numbers::pi;
    const double width = size.width();
    const double base = spec.baseYRatio * size.height();
    const double amplitude = spec.amplitudeRatio * size.height();
    const double wavelength = std::max(spec.wavelengthRatio * width, 0.45 * width);
    const double shift = phase * twoPi * spec.drift;

    std::vector<QPointF> points;
    points.reserve(15);
    for (int i = 0; i < 15; ++i) {
        const double x = -0.04 * width + 1.08 * width * double(i) / 14.0;
        // A zero-width canvas has no wavelength; its line is flat at the seed phase.
        const double along = wavelength > 0 ? x / wavelength * twoPi : 0.0;
        const double a = along + spec.phaseSeed + shift;
        const double y = std::sin(a) * amplitude + base + std::sin(0.5 * a + 0.25 * spec.phaseSeed) * amplitude * 0.22;
        points.emplace_back(x, y);
    }
    return points;
}

QPainterPath AmbientWaveLayer::wavePath(const WaveLineSpec& spec, const QSizeF& size, double phase)
{
    const std::vector<QPointF> points = wavePoints(spec, size, phase);
    QPainterPath path;
    path.moveTo(points.front());
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const QPointF mid = (points[k] + points[k + 1]) / 2.0;
        path.quadTo(points[k], mid);
    }
    const QPointF lastMid = (points[points.size() - 2] + points.back()) / 2.0;
    path.quadTo(lastMid, points.back());
    return path;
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
        p.setBrush(Qt::NoBrush);
        for (size_t i = 0; i < specs.size(); ++i) {
            const WaveLineSpec& spec = specs[i];
            const QPainterPath& path = paths[i];
            const QColor color = withOpacity(lifted, spec.opacity);
            QPen glow(withOpacity(color, spec.opacity * 0.35), 2.4 * spec.lineWidth, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin);
            p.setPen(glow);
            p.drawPath(path);
            QPen line(color, spec.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(line);
            p.drawPath(path);
        }
    };
    // The waves fade in below 42 % of the height.
    const auto fade = [area](QPainter& p) {
        QLinearGradient gradient(0, area.top(), 0, area.bottom());
        gradient.setColorAt(0.0, Qt::transparent);
        gradient.setColorAt(0.42, Qt::transparent);
        gradient.setColorAt(0.52, QColor::fromRgbF(1, 1, 1, 0.35f));
        gradient.setColorAt(0.65, QColor::fromRgbF(1, 1, 1, 0.8f));
        gradient.setColorAt(0.78, Qt::white);
        gradient.setColorAt(1.0, Qt::white);
        p.fillRect(area, gradient);
    };
    drawBlurredLayer(painter, bounds, 0.8, BlendMode::normal, 1.0, draw, fade);
}
