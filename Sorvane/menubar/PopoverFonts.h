#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The popover's type: sizes are in layout pixels (the design's points), not typographic points, so
// that text keeps its proportion to the 360 px panel whatever the screen's DPI.
namespace PopoverFonts {

QFont font(double pixelSize, QFont::Weight weight = QFont::Normal, double tracking = 0);

// A plain-text label in the font and colour, transparent over its parent.
QLabel* label(const QString& text, double pixelSize, QFont::Weight weight, const QColor& color,
    QWidget* parent = nullptr, double tracking = 0);

void setColor(QLabel* label, const QColor& color);

}
