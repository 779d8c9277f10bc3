#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

class QWidget;

// Text styles of the history tab. Sizes are in points of the popover's layout (one point is one
// device-independent pixel), the same unit as every other measure of the views.
namespace HistoryText {

QFont font(double size, QFont::Weight weight, bool italic = false);

// A plain-text label; names from the store are shown as they are, never as markup.
QLabel* label(const QString& text, double size, QFont::Weight weight, const QColor& color, QWidget* parent = nullptr);

// A small caps-free header in upper case with a little tracking ("THIS WEEK").
QLabel* sectionTitle(const QString& text, const QColor& color, QWidget* parent = nullptr);

}
