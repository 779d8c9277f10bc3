#pragma once

#include <QWidget>

class QPainter;

// A part of a prompt whose glow or shadow reaches beyond its own rectangle. Such light takes no
// layout space, so the nearest PromptCanvas above it paints it, under the part itself.
class PromptSpill {
public:
    virtual ~PromptSpill() = default;
    // rect is the part's rectangle in the canvas's coordinates.
    virtual void paintSpill(QPainter& painter, const QRectF& rect) const = 0;
    // How far the light reaches beyond the rectangle, in points.
    virtual double spillMargin() const = 0;

    // Repaints the part's light on its canvas.
    static void updateSpill(QWidget* part);
};

// A transparent layer that paints the spill of every visible descendant behind them.
class PromptCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PromptCanvas(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
