/*
 * Builds the backdrop's hill bands from a mood and its tokens and paints them. layers() picks two
 * or three bands for the mood, each with a mean height, amplitude, phase and tinted colour.
 * bandPath() traces each band's outline by sampling hillY(), a sum of two sines. paint() joins the
 * outlines' bounds and clips them to the canvas. It then fills every band, back to front, inside
 * one blurred layer, so the blur acts on the whole landscape at once.
 */
#include "design/FocusAmbientLandscape.h"

#include "design/PaintLayer.h"
#include "design/Palette.h"
#include "design/SorvaneBackgroundLayers.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<LandscapeLayer> FocusAmbientLandscape::layers() const
{
    // The back band's haze sits 35% of the way from the bottom colour toward the top one, so it
    // stands between sky and ground. The nearer bands use the bottom colour at rising opacity.
    const QColor haze = blendColor(tokens.backgroundBottom, tokens.backgroundTop, 0.35);
    const QColor& bottom = tokens.backgroundBottom;
    const auto layer = [](double base, double amplitude, double phase, const QColor& color, double opacity) {
        return LandscapeLayer { base, amplitude, phase, withOpacity(color, opacity) };
    };
    // Each list runs back to front: the base ratios grow, so later bands sit lower and are painted
    // over earlier ones. Mist has only two bands.
    switch (mood) {
    case FocusMood::sunrise:
        return { layer(0.48, 0.035, 0.2, haze, 0.24), layer(0.54, 0.055, 1.1, bottom, 0.34),
            layer(0.62, 0.048, 2.4, bottom, 0.46) };
    case FocusMood::moonlight:
        return { layer(0.50, 0.028, 0.5, haze, 0.20), layer(0.56, 0.040, 1.8, bottom, 0.30),
            layer(0.66, 0.032, 3.0, bottom, 0.40) };
    case FocusMood::forest:
        return { layer(0.46, 0.045, 0.3, haze, 0.22), layer(0.52, 0.065, 1.4, bottom, 0.36),
            layer(0.60, 0.055, 2.6, bottom, 0.48) };
    case FocusMood::mist:
        return { layer(0.50, 0.022, 0.8, haze, 0.16), layer(0.58, 0.030, 2.0, bottom, 0.24) };
    case FocusMood::lavender:
        return { layer(0.49, 0.038, 0.4, haze, 0.22), layer(0.55, 0.052, 1.6, bottom, 0.32),
            layer(0.63, 0.042, 2.8, bottom, 0.42) };
    case FocusMood::zen:
        return { layer(0.51, 0.030, 0.6, haze, 0.20), layer(0.57, 0.045, 1.9, bottom, 0.30),
            layer(0.65, 0.038, 3.1, bottom, 0.38) };
    }
    // Reached only for a value outside the declared moods; with no bands, paint() finds empty
    // bounds and draws nothing.
    return {};
}

double FocusAmbientLandscape::hillY(const LandscapeLayer& layer, const QSizeF& size, double x)
{
    const double baseY = layer.baseYRatio * size.height();
    const double amplitude = layer.amplitudeRatio * size.height();
    const double p = layer.phase;
    // t runs from 0 to π across the width, so the first sine makes one full cycle and the second
    // 1.8. max(1, width) keeps a zero width from dividing by zero.
    const double t = x / std::max(1.0, size.width()) * std::numbers::pi;
    // The sum is subtracted because y grows downward. Example: height 100 and sunrise's back band
    // give baseY 48 and amplitude 3.5; at x = 0, 3.5·sin 0.2 + 1.575·sin 0.28 ≈ 1.13, so y ≈
    // 46.87.
    return baseY - (std::sin(2 * t + p) * amplitude + std::sin(3.6 * t + 1.4 * p) * amplitude * 0.45);
}

QPainterPath FocusAmbientLandscape::bandPath(const LandscapeLayer& layer, const QSizeF& size)
{
    const double width = size.width();
    const double height = size.height();
    QPainterPath path;
    path.moveTo(0, height);
    path.lineTo(0, layer.baseYRatio * height);
    double lastX = 0;
    // Sample x is the index times 8, never accumulated. At width 100 this samples 0 to 96, and the
    // step after the loop adds 100.
    for (int64_t i = 0; double(i) * 8.0 <= width; ++i) {
        lastX = double(i) * 8.0;
        path.lineTo(lastX, hillY(layer, size, lastX));
    }
    // The grid rarely lands on the right edge; ending the band on the curve there keeps the hill
    // from dropping straight to its mean height over the last few points.
    if (lastX < width)
        path.lineTo(width, hillY(layer, size, width));
    path.lineTo(width, height);
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    return path;
}

double FocusAmbientLandscape::blurRadius(FocusMood mood)
{
    return mood == FocusMood::mist ? 2.5 : 0.8;
}

void FocusAmbientLandscape::paint(QPainter& painter) const
{
    // An empty canvas has nothing to blur or fill.
    if (size.isEmpty())
        return;
    const std::vector<LandscapeLayer> bands = layers();
    std::vector<QPainterPath> paths;
    QRectF reach;
    for (const LandscapeLayer& band : bands) {
        paths.push_back(bandPath(band, size));
        reach |= paths.back().boundingRect();
    }
    // Only the hills are blurred, not the empty sky above them.
    const QRectF bounds = reach & QRectF(QPointF(0, 0), size);
    if (bounds.isEmpty())
        return;
    // Mist gets blur radius 2.5 and every other mood 0.8. Bands are filled in list order, so
    // nearer ones cover farther ones before the blur.
    drawBlurredLayer(painter, bounds, blurRadius(mood), BlendMode::normal, 1.0, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        for (size_t i = 0; i < bands.size(); ++i) {
            p.setBrush(bands[i].color);
            p.drawPath(paths[i]);
        }
    });
}
