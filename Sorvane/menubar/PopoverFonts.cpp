#include "menubar/PopoverFonts.h"

#include <QLabel>
#include <cmath>

namespace PopoverFonts {

QFont font(double pixelSize, QFont::Weight weight, double tracking)
{
    QFont result;
    result.setPixelSize(int(std::lround(pixelSize)));
    result.setWeight(weight);
    if (tracking != 0)
        result.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return result;
}

QLabel* label(
    const QString& text, double pixelSize, QFont::Weight weight, const QColor& color, QWidget* parent, double tracking)
{
    auto* result = new QLabel(parent);
    result->setTextFormat(Qt::PlainText);
    result->setText(text);
    result->setFont(font(pixelSize, weight, tracking));
    setColor(result, color);
    return result;
}

void setColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}
