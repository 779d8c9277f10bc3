#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The system font at a size in logical pixels (one design point each), the break screens' one
// typeface.
QFont recoveryFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// A plain-text label in a font and colour; texts shown here are never read as markup.
QLabel* recoveryLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);
void setLabelColor(QLabel* label, const QColor& color);
