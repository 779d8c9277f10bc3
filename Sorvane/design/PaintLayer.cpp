/*
 * Renders a group of drawing into an offscreen premultiplied image aligned to device pixels, then
 * draws that image onto the target in one step with the layer's opacity, blend mode and optional
 * mask. The constructor maps the logical bounds through the target's device transform to size the
 * image, and gives the layer painter that transform shifted to the image's origin. composite()
 * applies the mask, ends the layer painter and draws the image back through the inverse of that
 * transform.
 */
#include "design/PaintLayer.h"

#include <cmath>

// Gives the uniform scale only for a pure scale or translate with equal axes, a whole scale of at
// least 1 and whole-pixel offsets. For example, scale 2 at offset (10, 20) gives 2, while scale
// 1.5 or offset 0.5 gives 0.
double wholePixelRatio(const QPainter& painter)
{
    const QTransform& device = painter.deviceTransform();
    const double ratio = device.m11();
    const bool whole = device.type() <= QTransform::TxScale && ratio == device.m22() && ratio >= 1
        && ratio == std::round(ratio) && device.dx() == std::round(device.dx())
        && device.dy() == std::round(device.dy());
    return whole ? ratio : 0;
}

QPainter::CompositionMode compositionMode(BlendMode mode)
{
    switch (mode) {
    case BlendMode::normal:
        return QPainter::CompositionMode_SourceOver;
    case BlendMode::plusLighter:
        return QPainter::CompositionMode_Plus;
    case BlendMode::overlay:
        return QPainter::CompositionMode_Overlay;
    case BlendMode::softLight:
        return QPainter::CompositionMode_SoftLight;
    case BlendMode::multiply:
        return QPainter::CompositionMode_Multiply;
    case BlendMode::screen:
        return QPainter::CompositionMode_Screen;
    }
    // Reached only for a value outside the listed enumerators.
    return QPainter::CompositionMode_SourceOver;
}

PaintLayer::PaintLayer(QPainter& target, const QRectF& logicalBounds)
    : m_target(target)
{
    const QTransform device = target.deviceTransform();
    // toAlignedRect rounds outward, so pixels the bounds only partly cover still get image pixels.
    m_pixelRect = device.mapRect(logicalBounds).toAlignedRect();
    // Empty bounds still get a 1×1 image, so the layer painter always has a valid device.
    if (m_pixelRect.isEmpty())
        m_pixelRect = QRect(0, 0, 1, 1);
    // The device transform followed by a shift to the image origin. With a pixel rectangle
    // starting at (40, 30), a logical point landing on device pixel (40, 30) is drawn at image
    // pixel (0, 0).
    m_layerTransform = device * QTransform::fromTranslate(-m_pixelRect.left(), -m_pixelRect.top());
    m_image = QImage(m_pixelRect.size(), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    m_painter.emplace(&m_image);
    m_painter->setRenderHints(target.renderHints());
    m_painter->setTransform(m_layerTransform);
    m_painter->setFont(target.font());
}

PaintLayer::~PaintLayer()
{
    // A no-op if composite() already ran, because of m_done.
    composite();
}

void PaintLayer::setMask(const QPainterPath& path)
{
    // The path is captured by copy, so the mask can be drawn after the caller's path is gone.
    setMask([path](QPainter& p) { p.fillPath(path, Qt::black); });
}

void PaintLayer::composite()
{
    if (m_done)
        return;
    m_done = true;
    if (m_mask) {
        // Same size and transform as the layer, so mask pixels line up with layer pixels.
        QImage mask(m_image.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(m_layerTransform);
            m_mask(p);
        }
        // With the transform reset, the mask image lands 1:1 on the layer; DestinationIn scales
        // each layer pixel by the mask's alpha there.
        m_painter->resetTransform();
        m_painter->setCompositionMode(QPainter::CompositionMode_DestinationIn);
        m_painter->drawImage(0, 0, mask);
    }
    // Ended before the target reads the image.
    m_painter->end();

    m_target.save();
    // Map layer pixels back through logical coordinates rather than resetting the transform, so
    // that offsets the paint engine applies on its own (widget rendering redirects painters) stay
    // consistent between the layer and the target.
    m_target.setWorldTransform(m_layerTransform.inverted() * m_target.worldTransform());
    m_target.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_target.setCompositionMode(compositionMode(m_mode));
    // Multiplied with the target's current opacity, so an enclosing opacity still applies.
    m_target.setOpacity(m_target.opacity() * m_opacity);
    m_target.drawImage(QPointF(0, 0), m_image);
    m_target.restore();
}
