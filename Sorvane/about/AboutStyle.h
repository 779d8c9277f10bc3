#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

// Fonts, backgrounds and card chrome shared by the About page, its sheets and the onboarding tour.
// Sizes are in logical pixels, the unit every layout of the program uses.
namespace AboutStyle {

// The desktop's UI font at a pixel size, with a weight and optional italics. Fractional sizes are
// kept, so 12.5 stays 12.5.
QFont systemFont(double pixelSize, QFont::Weight weight = QFont::Normal, bool italic = false);

// The About and tour windows' own background, behind the page gradient.
QColor windowBackground();
// The page gradient, from the top-left to the bottom-right corner.
QColor pageTop();
QColor pageBottom();
void paintPageGradient(QPainter& painter, const QRectF& rect);
// Behind the feedback, donation and thank-you sheets.
QColor sheetBackground();

// A continuous rounded rectangle filled with fill, its border of borderWidth drawn inside the edge.
void paintCard(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& fill, const QColor& border,
    double borderWidth = 0.5);

}
