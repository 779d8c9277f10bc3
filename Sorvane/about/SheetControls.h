#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>

class InteractiveButton;
class QLabel;
class QPainter;
class QVBoxLayout;
class QWidget;
class WrappingText;

// Controls shared by the sheets: the round close button, the quiet full-width "Done" button and
// one-line plain labels.
namespace SheetControls {

// "xmark.circle.fill" at 15 pt in white 40 %, breathing gently while hovered.
InteractiveButton* closeButton(QWidget* parent = nullptr);
// The label "Done" on a white 9 % rounded rectangle with a hairline, full width.
InteractiveButton* doneButton(QWidget* parent = nullptr);
// A sheet's title row (title, then the close button at the far end) over an optional wrapping
// introduction.
struct Header {
    QVBoxLayout* layout { nullptr };
    InteractiveButton* closeButton { nullptr };
    WrappingText* intro { nullptr };
};
Header header(const QString& title, const QString& intro);
// A 52 pt circle of the accent wash with a mark painted in its bounds.
QWidget* badge(std::function<void(QPainter&, const QRectF&)> mark);
// A one-line plain-text label.
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

}
