#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <functional>
#include <optional>

enum class BlendMode {
    normal,
    plusLighter,
    overlay,
    softLight,
    multiply,
    screen,
};

QPainter::CompositionMode compositionMode(BlendMode mode);

// The device pixel ratio at which a picture kept for this painter lands pixel for pixel (a whole
// scale, no turn, a whole-pixel offset), or 0 where it cannot.
double wholePixelRatio(const QPainter& painter);

// A group of drawing rendered offscreen and composited onto the target in one step, so that an
// opacity, a blend mode or a mask applies to the group as a whole rather than to each stroke. Draw
// through painter() in the target's logical coordinates; the layer is composited by composite()
// or, at the latest, by the destructor.
class PaintLayer {
public:
    PaintLayer(QPainter& target, const QRectF& logicalBounds);
    ~PaintLayer();
    PaintLayer(const PaintLayer&) = delete;
    PaintLayer& operator=(const PaintLayer&) = delete;

    QPainter& painter() { return *m_painter; }

    void setBlendMode(BlendMode mode) { m_mode = mode; }
    void setOpacity(double opacity) { m_opacity = opacity; }
    // Keeps the layer only where the mask drawing has alpha (it draws in the same coordinates).
    void setMask(std::function<void(QPainter&)> drawMask) { m_mask = std::move(drawMask); }
    void setMask(const QPainterPath& path);

    void composite();

private:
    QPainter& m_target;
    QRect m_pixelRect;
    QTransform m_layerTransform;
    QImage m_image;
    std::optional<QPainter> m_painter;
    BlendMode m_mode { BlendMode::normal };
    double m_opacity { 1.0 };
    std::function<void(QPainter&)> m_mask;
    bool m_done { false };
};
