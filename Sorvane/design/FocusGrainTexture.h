#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

class QPainter;

// The film-grain tile of the mood backdrop: faint white specks on a grid, placed by a seeded
// generator so that a seed always gives the same pattern.
struct FocusGrainTile {
    double step { 2.5 }; // grid pitch in points
    uint64_t seed { 0 };

    static constexpr QSizeF tileSize { 256, 192 };
    // Finer grids than this cost much and add nothing visible.
    static constexpr double minimumStep = 1.5;

    // Draws the tile as its view does: with its seed, step max(1.5, step) and intensity 1.
    void paint(QPainter& painter, const QSizeF& size) const;

    // One speck: the 1 × 1 point square it fills an ellipse in, and its white's opacity.
    struct Speck {
        QRectF rect;
        double opacity { 0 };
    };

    // Runs the generator over the grid of size at step and hands every speck to the sink, row by
    // row. Seed 0 stands for 0xDEADBEEF.
    static void forEachSpeck(const QSizeF& size, uint64_t seed, double step, double intensity,
        const std::function<void(const Speck&)>& sink);

    static void drawGrain(QPainter& painter, const QSizeF& size, uint64_t seed, double step, double intensity);
};

// Rendered grain tiles (256 × 192 points at scale 2), one per step and seed, kept for the whole run.
class FocusGrainTexture {
public:
    struct CacheKey {
        int64_t stepMilli { 0 }; // step × 1000, truncated toward zero
        uint64_t seed { 0 };

        bool operator==(const CacheKey&) const = default;
    };

    // Returns a null image when it cannot render.
    using Renderer = std::function<QImage(double step, uint64_t seed)>;

    explicit FocusGrainTexture(Renderer renderer = &FocusGrainTexture::render);

    // The process-wide cache, used from the GUI thread only.
    static FocusGrainTexture& shared();

    // The tile from the cache, or freshly rendered and cached. A render that fails gives a null image
    // and is not cached, so the next request tries again; so does a step that has no key.
    QImage image(double step, uint64_t seed);

    // No key for a step that is not finite or whose thousandfold does not fit 64 bits.
    static std::optional<CacheKey> cacheKey(double step, uint64_t seed);

    // The default renderer: the tile drawn at scale 2 into a 512 × 384 image with device pixel ratio 2.
    static QImage render(double step, uint64_t seed);

    size_t cachedCount() const { return m_cache.size(); }

private:
    struct KeyHash {
        size_t operator()(const CacheKey& key) const;
    };

    Renderer m_renderer;
    std::unordered_map<CacheKey, QImage, KeyHash> m_cache;
};
