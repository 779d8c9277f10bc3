#include "design/AmbientWaveLayer.h"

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
