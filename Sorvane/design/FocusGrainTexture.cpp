/*
 * Places grain specks on a seeded grid and draws them as faint white dots. FocusGrainTexture
 * renders whole tiles through an injectable renderer and caches them by step, truncated to
 * thousandths, and seed. Only successful renders are cached.
 */
#include "design/FocusGrainTexture.h"

#include "design/SplitMix64.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

void FocusGrainTile::forEachSpeck(
    const QSizeF& size, uint64_t seed, double step, double intensity, const std::function<void(const Speck&)>& sink)
{
    // !(step > 0) also rejects NaN; a bad step yields no specks at all.
    if (!(step > 0) || !std::isfinite(step))
        return;
    // Because zero is replaced, seed 0 and that constant give the same tile.
    SplitMix64 random(seed == 0 ? 0xDEADBEEFULL : seed);
    // Positions are count × step, never accumulated, so that no rounding drift moves late rows.
    for (int64_t row = 0; double(row) * step < size.height(); ++row) {
        const double y = double(row) * step;
        for (int64_t column = 0; double(column) * step < size.width(); ++column) {
            const double x = double(column) * step;
            // Every cell draws one value, but only kept cells draw their two jitters. The
            // sequence, and so the whole pattern, depends on this visiting order. Cells with u ≤
            // 0.42, about 42%, stay empty.
            const double u = random.uniform(0.0, 1.0);
            if (u <= 0.42)
                continue;
            const double jx = random.uniform(-0.4, 0.4);
            const double jy = random.uniform(-0.4, 0.4);
            // Opacity rescales u from (0.42, 1] to (0, 1]: u = 0.71 gives 0.5 × intensity.
            sink({ QRectF(x + jx, y + jy, 1.0, 1.0), (u - 0.42) / 0.58 * intensity });
        }
    }
}

void FocusGrainTile::drawGrain(QPainter& painter, const QSizeF& size, uint64_t seed, double step, double intensity)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    forEachSpeck(size, seed, step, intensity, [&painter](const Speck& speck) {
        // The clamp covers intensities above 1, which would push opacity past the valid range.
        painter.setBrush(QColor::fromRgbF(1.0f, 1.0f, 1.0f, float(std::clamp(speck.opacity, 0.0, 1.0))));
        painter.drawEllipse(speck.rect);
    });
    painter.restore();
}

void FocusGrainTile::paint(QPainter& painter, const QSizeF& size) const
{
    // The step is raised to at least 1.5 here, not in forEachSpeck().
    drawGrain(painter, size, seed, std::max(minimumStep, step), 1.0);
}

FocusGrainTexture::FocusGrainTexture(Renderer renderer)
    : m_renderer(std::move(renderer))
{
}

FocusGrainTexture& FocusGrainTexture::shared()
{
    static FocusGrainTexture texture;
    return texture;
}

std::optional<FocusGrainTexture::CacheKey> FocusGrainTexture::cacheKey(double step, uint64_t seed)
{
    const double milli = step * 1000.0;
    // 2^63 itself does not fit; everything strictly inside (−2^63 − 1, 2^63) truncates into range.
    if (!std::isfinite(milli) || milli >= 0x1p63 || milli <= -0x1p63 - 1.0)
        return std::nullopt;
    return CacheKey { int64_t(milli), seed };
}

QImage FocusGrainTexture::image(double step, uint64_t seed)
{
    const std::optional<CacheKey> key = cacheKey(step, seed);
    if (!key)
        return {};
    if (const auto found = m_cache.find(*key); found != m_cache.end())
        return found->second;
    QImage rendered = m_renderer(step, seed);
    // A failed render is returned as a null image without an entry, so a later call renders again.
    if (rendered.isNull())
        return {};
    m_cache.emplace(*key, rendered);
    return rendered;
}

QImage FocusGrainTexture::render(double step, uint64_t seed)
{
    constexpr double scale = 2.0;
    // The 256 × 192 tile at scale 2 needs 512 × 384 pixels. With a device pixel ratio of 2, the
    // painter still works in points.
    const QSize pixels = (FocusGrainTile::tileSize * scale).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    if (!painter.isActive())
        return {};
    FocusGrainTile { step, seed }.paint(painter, FocusGrainTile::tileSize);
    painter.end();
    return image;
}

size_t FocusGrainTexture::KeyHash::operator()(const CacheKey& key) const
{
    // Step first, then seed.
    size_t hash = std::hash<int64_t> {}(key.stepMilli);
    // The running hash is shifted into the mix, so swapping the step and seed values generally
    // gives a different hash.
    hash ^= std::hash<uint64_t> {}(key.seed) + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
    return hash;
}
