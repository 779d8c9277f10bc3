/*
 * Renders a named symbol as a square tray icon: a light glyph inside a translucent dark rim, both
 * cut from the symbol image cache's mask. Pixmaps are cached by pixel side, so each size is toned
 * once per engine. scaledPixmap and paint turn logical sizes into pixel sides using the scale,
 * then tag the result with that ratio. A non-square request uses its shorter side.
 */
#include "menubar/StatusSymbolIconEngine.h"

#include "design/MenuBarSymbolImageCache.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor kGlyph = QColor::fromRgbF(0.94f, 0.94f, 0.94f);
const QColor kRim = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.45f);

// The cache renders at 20 points times a ratio; half a pixel keeps the truncation on the asked size.
QImage templateImage(const QString& symbolName, int pixels)
{
    // Worked example: for 18 pixels the ratio is 18.5 / 20, so 20 times the ratio is 18.5 and
    // truncates to 18. A ratio of exactly 18 / 20 could land a hair below 18 and truncate to 17.
    return MenuBarSymbolImageCache::image(symbolName, (pixels + 0.5) / MenuBarSymbolImageCache::pointSize);
}

QImage filled(const QImage& mask, const QColor& color)
{
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawImage(0, 0, mask);
    // SourceIn keeps the mask's alpha and replaces its colour, giving the mask's shape in one
    // solid colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    return out;
}

}

StatusSymbolIconEngine::StatusSymbolIconEngine(QString symbolName)
    : m_symbolName(std::move(symbolName))
{
}

QImage StatusSymbolIconEngine::tonedImage(const QString& symbolName, int pixels)
{
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // The glyph leaves room for its rim inside the square.
    const int rim = std::max(1, pixels / 22);
    const int glyphPixels = pixels - 2 * rim;
    // Only at 2 pixels or fewer is there no room for a glyph; the transparent square is returned
    // then.
    if (glyphPixels <= 0)
        return out;
    QImage mask = templateImage(symbolName, glyphPixels);
    // A symbol the cache cannot render yields a transparent icon of the asked size.
    if (mask.isNull())
        return out;
    // A ratio of 1 makes the painter place the mask in raw pixels at the rim offset.
    mask.setDevicePixelRatio(1.0);
    const QImage rimImage = filled(mask, kRim);
    QPainter painter(&out);
    // The rim is the shape stamped at every offset within the rim width, before the glyph:
    // (2·rim+1)² − 1 copies, which is 8 for a rim of 1.
    for (int dx = -rim; dx <= rim; ++dx) {
        for (int dy = -rim; dy <= rim; ++dy) {
            if (dx != 0 || dy != 0)
                painter.drawImage(rim + dx, rim + dy, rimImage);
        }
    }
    painter.drawImage(rim, rim, filled(mask, kGlyph));
    return out;
}

QPixmap StatusSymbolIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State)
{
    const int pixels = std::min(size.width(), size.height());
    if (pixels <= 0)
        return {};
    // Mode and state do not change the look, so one cache entry per side serves every mode and
    // state.
    if (auto it = m_pixmaps.constFind(pixels); it != m_pixmaps.constEnd())
        return *it;
    QPixmap pixmap = QPixmap::fromImage(tonedImage(m_symbolName, pixels));
    m_pixmaps.insert(pixels, pixmap);
    return pixmap;
}

QPixmap StatusSymbolIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // Worked example: 22 × 22 at scale 2 asks for 44 pixels, and at scale 1.5 for 33.
    const QSize pixels(int(std::lround(size.width() * scale)), int(std::lround(size.height() * scale)));
    QPixmap result = pixmap(pixels, mode, state);
    result.setDevicePixelRatio(scale);
    return result;
}

void StatusSymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    // A painter without a device falls back to a ratio of 1.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int side = std::min(rect.width(), rect.height());
    QPixmap image = pixmap(QSize(side, side) * ratio, mode, state);
    image.setDevicePixelRatio(ratio);
    // The square is centred within a non-square rect.
    const QRect target(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
    painter->drawPixmap(target, image);
}

QSize StatusSymbolIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    const int side = std::min(size.width(), size.height());
    return QSize(side, side);
}

QIconEngine* StatusSymbolIconEngine::clone() const
{
    // A clone starts with an empty pixmap cache and tones each size again.
    return new StatusSymbolIconEngine(m_symbolName);
}

QString StatusSymbolIconEngine::key() const
{
    return QStringLiteral("StatusSymbolIconEngine");
}
