#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class InteractiveButton;
class QLabel;
class QWidget;

// Controls shared by the sheets: the round close button, the quiet full-width "Done" button and
// one-line plain labels.
namespace SheetControls {

// "xmark.circle.fill" at 15 pt in white 40 %, breathing gently while hovered.
InteractiveButton* closeButton(QWidget* parent = nullptr);
// The label "Done" on a white 9 % rounded rectangle with a hairline, full width.
InteractiveButton* doneButton(QWidget* parent = nullptr);
// A one-line plain-text label.
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

}
