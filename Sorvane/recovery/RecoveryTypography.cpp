/*
 * Makes the break screens' fonts and labels. Each font starts from the application font with only
 * its pixel size and weight changed. Colour goes through the label palette's WindowText role,
 * which setLabelColor can also change later.
 */
#include "recovery/RecoveryTypography.h"

#include <QApplication>
#include <QLabel>

QFont recoveryFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel* recoveryLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    setLabelColor(label, color);
    return label;
}

void setLabelColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}
