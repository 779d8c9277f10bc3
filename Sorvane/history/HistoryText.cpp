/*
 * Helpers that build fonts and plain-text labels sized in whole pixels. sectionTitle builds on
 * label and then changes only its font.
 */
#include "history/HistoryText.h"

#include <cmath>

namespace HistoryText {

QFont font(double size, QFont::Weight weight, bool italic)
{
    QFont result;
    // The size is rounded to the nearest whole pixel, with halves rounded away from zero; for
    // example, 10.5 becomes 11.
    result.setPixelSize(static_cast<int>(std::lround(size)));
    result.setWeight(weight);
    result.setItalic(italic);
    return result;
}

QLabel* label(const QString& text, double size, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setTextFormat(Qt::PlainText);
    result->setFont(font(size, weight));
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, color);
    result->setPalette(palette);
    // Inside a button the inherited role would be ButtonText.
    result->setForegroundRole(QPalette::WindowText);
    return result;
}

QLabel* sectionTitle(const QString& text, const QColor& color, QWidget* parent)
{
    QLabel* result = label(text, 10, QFont::DemiBold, color, parent);
    QFont titleFont = result->font();
    titleFont.setCapitalization(QFont::AllUppercase);
    // Adds 0.3 pixels between letters, applied on top of the upper-case font.
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    result->setFont(titleFont);
    return result;
}

}
