#pragma once

#include "design/FocusMood.h"
#include "design/WaveLineSpec.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <vector>

class QPainter;

// The two or three thin glowing wave lines across the lower part of the mood backdrop.
struct AmbientWaveLayer {
    FocusMood mood { FocusMood::sunrise };
    FocusMoodTokens tokens;
    double phase { 0 }; // the ambient phase, 0 ... 1
    QSizeF size;

    void paint(QPainter& painter) const;

    // The fifteen points a line is smoothed through; they overhang both edges by 4 % of the width.
    static std::vector<QPointF> wavePoints(const WaveLineSpec& spec, const QSizeF& size, double phase);
    // The line through those points, smoothed with quadratic curves through their midpoints.
    static QPainterPath wavePath(const WaveLineSpec& spec, const QSizeF& size, double phase);

    // The line colour of a mood: its line token lifted toward white.
    static QColor lineColor(FocusMood mood, const FocusMoodTokens& tokens);

    // A line moves without changing shape: at a phase it is the line of phase 0 moved left by
    // travel() points (up to drift wavelengths at phase 1).
    static double travel(const WaveLineSpec& spec, const QSizeF& size, double phase);

    // One line of phase 0, stroked, blurred and faded like the layer, drawn once along a stretch
    // long enough to be moved left by any travel and still cover the canvas. Draw it at
    // origin - (travel, 0), in canvas points.
    struct LineSprite {
        QImage image;
        QPointF origin;
    };
    static LineSprite lineSprite(
        FocusMood mood, const FocusMoodTokens& tokens, const WaveLineSpec& spec, const QSizeF& size, double dpr);
};
