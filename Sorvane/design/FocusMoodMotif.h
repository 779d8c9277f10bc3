#pragma once

#include "design/FocusMood.h"

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <optional>
#include <vector>

class QPainter;

// One filled and/or stroked shape of a motif; the stroke goes on after the fill.
struct MotifPiece {
    QPainterPath path;
    std::optional<QColor> fill;
    std::optional<QColor> stroke;
    double strokeWidth { 0 };
    Qt::PenCapStyle cap { Qt::FlatCap };
};

// The small silhouette that names a mood: a crescent moon (moonlight), three trees and a leafy twig
// (forest), lavender stems (lavender), stacked stones (zen). Sunrise and mist have none.
struct FocusMoodMotif {
    FocusMood mood { FocusMood::sunrise };
    FocusMoodTokens tokens;
    QSizeF size;

    // In drawing order.
    std::vector<MotifPiece> pieces() const;
    void paint(QPainter& painter) const;

    static double moonRadius(const QSizeF& size);
};
