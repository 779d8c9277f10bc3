/*
 * Builds QFonts and labels from layout-pixel sizes. The labels are made by the recovery screens'
 * label helper.
 */
#include "menubar/PopoverFonts.h"

#include "recovery/RecoveryTypography.h"

#include <QLabel>
#include <cmath>

namespace PopoverFonts {

QFont font(double pixelSize, QFont::Weight weight, double tracking)
{
    QFont result;
    // Fractional sizes round to the nearest whole pixel, halves away from zero: 12.5 gives 13,
    // 12.4 gives 12.
    result.setPixelSize(int(std::lround(pixelSize)));
    result.setWeight(weight);
    // A zero tracking keeps the font's default spacing.
    if (tracking != 0)
        result.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return result;
}

QLabel* label(
    const QString& text, double pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent, double tracking)
{
    return recoveryLabel(text, font(pixelSize, weight, tracking), color, parent);
}

void setColor(QLabel* label, const QColor& color)
{
    setLabelColor(label, color);
}

}
