#pragma once

#include "design/AmbientWaveLayer.h"
#include "design/FocusMood.h"
#include "design/SorvaneBackgroundLayers.h"

#include <QImage>
#include <QSizeF>
#include <optional>
#include <vector>

class QPainter;

// Paints the mood backdrop and keeps what does not move between frames: the gradient, landscape,
// glow and motif as one image, the blobs, the rings and the wave lines blurred once, the motion
// glow at unit strength, and the last frame itself, so that a still backdrop costs one image copy
// per paint. A frame only places what is kept: the rings scaled and turned, the waves moved along.
class SorvaneBackgroundRenderer {
public:
    struct Frame {
        FocusMood mood { FocusMood::sunrise };
        FocusMoodTokens tokens;
        QSizeF size;
        double wavePhase { 0 };
        double glowPulse { 0 };
        double ringExpansion { 0 };
        bool showsMotionLayer { false };
        ColorScheme colorScheme { ColorScheme::dark };

        bool operator==(const Frame&) const = default;
    };

    static constexpr double grainStep = 2.5;

    // The grain's opacity: the mood's in dark appearance, three quarters of it in light.
    static double grainOpacity(const FocusMoodTokens& tokens, ColorScheme scheme);

    // Paints the frame at the painter's origin, clipped to its size.
    void paint(QPainter& painter, const Frame& frame);
    // Everything drawn afresh, layer by layer, each ring blurred where it lies.
    static void paintUncached(QPainter& painter, const Frame& frame);
    // The frame as an image at the device pixel ratio, as a view paints it, and layer by layer.
    static QImage render(const Frame& frame, double devicePixelRatio);
    static QImage renderUncached(const Frame& frame, double devicePixelRatio);

    void clear();

private:
    struct StillKey {
        FocusMood mood { FocusMood::sunrise };
        FocusMoodTokens tokens;
        QSizeF size;
        double devicePixelRatio { 1 };

        bool operator==(const StillKey&) const = default;
    };

    // A ring blurred once at its natural size and unrotated; each frame places it scaled and turned,
    // which differs from blurring the placed ring by well under one level of 255.
    struct RingSprite {
        QImage image;
        QPointF origin; // top left of the image relative to the ring's centre, in points
        std::vector<QRect> tiles; // the parts of the image that are not fully transparent
    };

    // The grain blended pixel by pixel: only its specks change a pixel, and over an opaque frame
    // a speck's overlay is a lookup in a table that the paint engine itself filled.
    struct GrainSpecks {
        double opacity { 0 };
        uint64_t seed { 0 };
        double devicePixelRatio { 0 };
        bool usable { false };
        QSize tile; // device pixels
        std::vector<quint32> rowStarts; // per tile row, where its specks start; one more at the end
        std::vector<quint32> specks; // column << 8 | the speck's alpha, row by row, left to right
        std::vector<uchar> table; // [alpha × 256 + channel]: the blended channel
    };
    static GrainSpecks grainSpecks(double opacity, uint64_t seed, double devicePixelRatio);
    // False when the frame is not one the table covers; the painter blends the grain then.
    bool blendGrain(const Frame& frame, double devicePixelRatio);

    void composeFrame(const Frame& frame, double devicePixelRatio);
    // Everything but the grain onto the frame buffer, over the still layer when given.
    void paintMoving(QPainter& painter, const Frame& frame, const StillKey& key, const QImage* still);
    void paintRings(QPainter& painter, const Frame& frame, double devicePixelRatio);
    const QImage& stillLayer(const StillKey& key);
    const QImage& blobLayer(const StillKey& key);
    const QImage& motionGlow(const Frame& frame, double devicePixelRatio);
    const std::vector<AmbientWaveLayer::LineSprite>& waveSprites(const StillKey& key);

    std::optional<StillKey> m_stillKey;
    QImage m_still;
    std::optional<GrainSpecks> m_grain;
    std::optional<StillKey> m_blobKey;
    QImage m_blobs;
    QPointF m_blobOrigin;
    std::optional<std::pair<Frame, double>> m_motionKey;
    QImage m_motion;
    std::optional<std::pair<Frame, double>> m_ringKey;
    std::vector<RingSprite> m_ringSprites;
    std::optional<StillKey> m_waveKey;
    std::vector<AmbientWaveLayer::LineSprite> m_waveSprites;
    std::optional<std::pair<Frame, double>> m_frameKey;
    QImage m_frame;
};
