#include "design/GlassSurface.h"

#include "design/PaintLayer.h"
#include "design/Palette.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <list>
#include <vector>

namespace {

// The surface's layers, one image each: blending them one by one onto the target rounds as painting
// them there does, where one merged image of faint colours would drift by a level or two.
struct GlassImages {
    std::vector<QImage> layers;
    QImage sheen; // soft light; only the rows where it can change a pixel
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
    // Device pixels kept around the rectangle on every side.
    static constexpr int margin = 2;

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

    static qsizetype bytes(const GlassImages& images)
    {
        qsizetype total = images.sheen.sizeInBytes();
        for (const QImage& layer : images.layers)
            total += layer.sizeInBytes();
        return total;
    }

    static QImage blank(QSize pixels, double dpr)
    {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        return image;
    }

    static GlassImages render(const GlassKey& key)
    {
        const double dpr = key.devicePixelRatio;
        // Antialiasing and the hairline reach a little past the rectangle; the margin keeps them.
        const QRectF rect(key.phase + QPointF(margin, margin) / dpr, key.size);
        const QSize pixels(int(std::ceil((key.phase.x() + key.size.width()) * dpr)) + 2 * margin,
            int(std::ceil((key.phase.y() + key.size.height()) * dpr)) + 2 * margin);
        GlassImages images;
        for (GlassSurface::Layer layer : key.surface.layers()) {
            QImage image = blank(pixels, dpr);
            QPainter painter(&image);
            key.surface.paintLayer(painter, rect, layer);
            painter.end();
            images.layers.push_back(std::move(image));
        }
        QImage sheen = blank(pixels, dpr);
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
    const QPointF topLeft = rect.topLeft() - phase - QPointF(GlassCache::margin, GlassCache::margin) / dpr;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QImage& layer : images.layers)
        painter.drawImage(topLeft, layer);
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
    for (Layer layer : layers())
        paintLayer(painter, rect, layer);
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

std::vector<GlassSurface::Layer> GlassSurface::layers() const
{
    std::vector<Layer> result { Layer::fill };
    if (prominence == GlassProminence::chrome)
        result.push_back(Layer::shade);
    // Any tint but "none" washes, even at opacity 0.
    if (tint.isValid() && tint != QColor(Qt::transparent))
        result.push_back(Layer::wash);
    if (showsBorder)
        result.push_back(Layer::border);
    return result;
}

void GlassSurface::paintLayer(QPainter& painter, const QRectF& rect, Layer layer) const
{
    const QPainterPath outline = shape.path(rect);
    if (outline.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (layer) {
    case Layer::fill:
        painter.fillPath(
            outline, prominence == GlassProminence::chrome ? QColor::fromRgbF(1, 1, 1, 0.03F) : Palette::glassFill());
        break;
    case Layer::shade:
        painter.fillPath(outline, Palette::chromeShade());
        break;
    case Layer::wash:
        painter.fillPath(outline, withOpacity(tint, tintOpacity));
        break;
    case Layer::border: {
        // Stroked on the outline inset by half the width, so the hairline never leaves the shape.
        const QPainterPath edge = shape.path(rect, borderWidth / 2);
        QLinearGradient light(rect.topLeft(), rect.bottomRight());
        light.setColorAt(0.0, Palette::hairlineBright());
        light.setColorAt(1.0, withOpacity(Palette::hairline(), 0.2));
        QPen pen(QBrush(light), borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.strokePath(edge, pen);
        break;
    }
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
