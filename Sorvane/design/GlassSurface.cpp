#include "design/GlassSurface.h"

#include "design/PaintLayer.h"
#include "design/Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

void GlassSurface::paint(QPainter& painter, const QRectF& rect) const
{
    const QPainterPath outline = shape.path(rect);
    if (outline.isEmpty())
        return;
    const bool isChrome = prominence == GlassProminence::chrome;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    painter.fillPath(outline, isChrome ? QColor::fromRgbF(1, 1, 1, 0.03F) : Palette::glassFill());
    if (isChrome)
        painter.fillPath(outline, Palette::chromeShade());
    // Any tint but "none" washes, even at opacity 0.
    if (tint.isValid() && tint != QColor(Qt::transparent))
        painter.fillPath(outline, withOpacity(tint, tintOpacity));

    if (showsBorder) {
        // Stroked on the outline inset by half the width, so the hairline never leaves the shape.
        const QPainterPath edge = shape.path(rect, borderWidth / 2);
        QLinearGradient light(rect.topLeft(), rect.bottomRight());
        light.setColorAt(0.0, Palette::hairlineBright());
        light.setColorAt(1.0, withOpacity(Palette::hairline(), 0.2));
        QPen pen(QBrush(light), borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.strokePath(edge, pen);
    }

    // One shape, so blending it directly equals blending it as a layer, without the offscreen copy.
    QLinearGradient fade(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
    fade.setColorAt(0.0, QColor::fromRgbF(1, 1, 1, isChrome ? 0.04F : 0.05F));
    fade.setColorAt(1.0, QColor::fromRgbF(1, 1, 1, 0.0F));
    painter.setCompositionMode(compositionMode(BlendMode::softLight));
    painter.fillPath(outline, fade);
    painter.restore();
}

GlassCard::GlassCard(double cornerRadius, QMarginsF padding, QColor tint, QWidget* parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_tint(std::move(tint))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(static_cast<int>(std::lround(padding.left())),
        static_cast<int>(std::lround(padding.top())), static_cast<int>(std::lround(padding.right())),
        static_cast<int>(std::lround(padding.bottom())));
    layout->setSpacing(0);
}

void GlassCard::setTint(const QColor& tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    update();
}

GlassSurface GlassCard::surface() const
{
    return GlassSurface { Shape::roundedRect(m_cornerRadius), m_tint, 0.1, GlassProminence::standard, true };
}

void GlassCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    surface().paint(painter, QRectF(rect()));
}
