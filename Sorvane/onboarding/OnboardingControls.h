#pragma once

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <functional>

class InteractiveButton;
class QFont;
class QPainter;

// Pieces shared by the tour and the first-run screen.
namespace OnboardingControls {

// Black at 82 %, the text on lime buttons.
QColor ink();
// The blue of pending states and hints.
QColor blueAccent();

// A text on a filled capsule, edged inside with a 0.5 pt border unless the border is transparent.
InteractiveButton* capsuleButton(const QString& title, const QFont& font, const QColor& textColor, const QColor& fill,
    const QColor& border, QMargins padding, QWidget* parent = nullptr);

// A widget that paints its own background through a function, under whatever its layout holds.
class PaintedBox final : public QWidget {
public:
    explicit PaintedBox(std::function<void(QPainter&, const QRectF&)> painter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&, const QRectF&)> m_painter;
};

}
