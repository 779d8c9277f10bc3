#include "design/GlassSurface.h"

#include "design/PaintLayer.h"
#include "design/Palette.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <list>

namespace {

// The surface's own layers (fill, shade, wash, border) as one image, and its sheen, which blends
// with whatever lies below and so is kept apart.
struct GlassImages {
    QImage base;
    QImage sheen; // only the rows where soft light can change a pixel
};

struct GlassKey {
    GlassSurface surface;
    QSizeF size;
    QPointF phase; // where the rectangle starts within a device pixel
    double devicePixelRatio { 1 };

    bool operator==(const GlassKey&) const = default;
};

// Glass is painted by every card, row and chip, over and over in the same few sizes. The least
// recently used images go once the cache holds more than a few screens' worth.
class GlassCache {
public:
    static GlassCache& shared()
    {
        static GlassCache cache;
        return cache;
    }

    const GlassImages& images(const GlassKey& key)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->first == key) {
                m_entries.splice(m_entries.begin(), m_entries, it);
                return m_entries.front().second;
            }
        }
        m_entries.emplace_front(key, render(key));
        m_bytes += bytes(m_entries.front().second);
        while (m_bytes > maximumBytes && m_entries.size() > 1) {
            m_bytes -= bytes(m_entries.back().second);
            m_entries.pop_back();
        }
        return m_entries.front().second;
    }

private:
    static constexpr qsizetype maximumBytes = 24 * 1024 * 1024;

    static qsizetype bytes(const GlassImages& images) { return images.base.sizeInBytes() + images.sheen.sizeInBytes(); }

    static GlassImages render(const GlassKey& key)
    {
        const double dpr = key.devicePixelRatio;
        const QRectF rect(key.phase, key.size);
        const QSize pixels(int(std::ceil((key.phase.x() + key.size.width()) * dpr)),
            int(std::ceil((key.phase.y() + key.size.height()) * dpr)));
        GlassImages images;
        images.base = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        images.base.setDevicePixelRatio(dpr);
        images.base.fill(Qt::transparent);
        {
            QPainter painter(&images.base);
            key.surface.paintLayers(painter, rect);
        }
        QImage sheen(pixels, QImage::Format_ARGB32_Premultiplied);
        sheen.setDevicePixelRatio(dpr);
        sheen.fill(Qt::transparent);
        {
            QPainter painter(&sheen);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(key.surface.shape.path(rect), key.surface.sheenGradient(rect));
        }
        // Soft light with white at alpha a lifts an opaque pixel by a × (at most 63) / 255 levels,
        // rounded down: rows whose alpha stays below 5 change nothing and are left out.
        int rows = 0;
        for (int y = 0; y < sheen.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(sheen.constScanLine(y));
            for (int x = 0; x < sheen.width(); ++x) {
                if (qAlpha(line[x]) >= 5) {
                    rows = y + 1;
                    break;
                }
            }
        }
        images.sheen = sheen.copy(0, 0, sheen.width(), rows);
        images.sheen.setDevicePixelRatio(dpr);
        return images;
    }

    std::list<std::pair<GlassKey, GlassImages>> m_entries;
    qsizetype m_bytes { 0 };
};

}

void GlassSurface::paint(QPainter& painter, const QRectF& rect) const
{
    // Cached images are placed pixel for pixel, which needs whole device pixels per point and no
    // more than a move; the painter's own mapping counts, not its device's ratio.
    const QTransform& device = painter.deviceTransform();
    const double dpr = device.m11();
    if (rect.isEmpty() || device.type() > QTransform::TxScale || dpr != device.m22() || dpr < 1
        || dpr != std::round(dpr)) {
        paintUncached(painter, rect);
        return;
    }
    const QPointF deviceOrigin = device.map(rect.topLeft());
    const QPointF whole(std::floor(deviceOrigin.x()), std::floor(deviceOrigin.y()));
    const QPointF phase = (deviceOrigin - whole) / dpr;
    const GlassImages& images = GlassCache::shared().images(GlassKey { *this, rect.size(), phase, dpr });
    const QPointF topLeft = rect.topLeft() - phase;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(topLeft, images.base);
    if (!images.sheen.isNull()) {
        painter.setCompositionMode(compositionMode(BlendMode::softLight));
        painter.drawImage(topLeft, images.sheen);
    }
    painter.restore();
}

void GlassSurface::paintUncached(QPainter& painter, const QRectF& rect) const
{
    const QPainterPath outline = shape.path(rect);
    if (outline.isEmpty())
        return;
    painter.save();
    paintLayers(painter, rect);
    painter.setRenderHint(QPainter::Antialiasing);
    // One shape, so blending it directly equals blending it as a layer, without the offscreen copy.
    painter.setCompositionMode(compositionMode(BlendMode::softLight));
    painter.fillPath(outline, sheenGradient(rect));
    painter.restore();
}

QLinearGradient GlassSurface::sheenGradient(const QRectF& rect) const
{
    QLinearGradient fade(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
    fade.setColorAt(0.0, QColor::fromRgbF(1, 1, 1, prominence == GlassProminence::chrome ? 0.04F : 0.05F));
    fade.setColorAt(1.0, QColor::fromRgbF(1, 1, 1, 0.0F));
    return fade;
}

void GlassSurface::paintLayers(QPainter& painter, const QRectF& rect) const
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
