#pragma once

#include "design/Shape.h"

#include <QColor>
#include <QLinearGradient>
#include <QMargins>
#include <QWidget>
#include <vector>

class QPainter;

enum class GlassProminence {
    standard,
    chrome, // darker; kept for completeness, no screen uses it
};

// The faint "glass" behind cards, rows, chips and bars: a translucent white fill, an optional
// colour wash, a hairline border lit from the top-left and a soft sheen at the top. Colour layers
// only, no blur.
struct GlassSurface {
    Shape shape { Shape::rectangle() };
    QColor tint { Qt::transparent }; // Qt::transparent means no wash at all
    double tintOpacity { 0.0 };
    GlassProminence prominence { GlassProminence::standard };
    bool showsBorder { true };

    static constexpr double borderWidth = 0.5;

    // Paints the surface filling rect. The layers are drawn once per size and look and kept;
    // each paint places them.
    void paint(QPainter& painter, const QRectF& rect) const;
    // Every layer drawn afresh.
    void paintUncached(QPainter& painter, const QRectF& rect) const;

    bool operator==(const GlassSurface&) const = default;

    // The layers below the sheen, bottom first, and the sheen's white fading from the top to the
    // middle.
    enum class Layer { fill, shade, wash, border };
    std::vector<Layer> layers() const;
    void paintLayer(QPainter& painter, const QRectF& rect, Layer layer) const;
    QLinearGradient sheenGradient(const QRectF& rect) const;
};

// Content on a rounded glass surface with a tint wash (0.1) and a border. Put the content in the
// card's layout; the padding is the layout's margins and the corner radius does not clip it.
class GlassCard : public QWidget {
    Q_OBJECT
public:
    GlassCard(double cornerRadius, QMarginsF padding, QColor tint, QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    GlassSurface surface() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_cornerRadius { 0 };
    QColor m_tint;
};
