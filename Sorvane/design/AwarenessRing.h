#pragma once

#include "design/Animation.h"
#include "design/DomainEnums.h"
#include "design/OverflowingWidget.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <optional>

// The dashboard's gauge: a ring whose arc shows a progress value, a glowing dot at the arc's end
// and a soft halo. Where ambient motion is on and Reduce Motion is off, the halo and the dot's glow
// breathe, faster and stronger the higher the load level.
//
// The widget lays out the ring's size; the halo and the dot's glow reach past it without taking
// layout room.
class AwarenessRing : public OverflowingWidget {
    Q_OBJECT
public:
    static constexpr double gapFraction = 0.055;
    static constexpr double pulseFrameRate = 15.0;
    // Near the top and the bottom of a breath the pulse barely changes: frames are spaced out
    // there, up to this far apart.
    static constexpr double longestPulseFrameInterval = 0.5;
    static constexpr double progressDuration = 0.9;
    static constexpr double dotDiameter = 9.0;

    struct Pulse {
        double haloOpacity;
        double glowOpacity;
        double glowRadius;
    };

    AwarenessRing(double progress, QColor tint, double size, double lineWidth, CognitiveLoadLevel loadLevel,
        QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    // Animates to the new value over 0.9 s, arc end and dot together.
    void setProgress(double progress);
    void setTint(const QColor& tint);
    QColor tint() const { return m_tint; }
    void setLoadLevel(CognitiveLoadLevel level);
    CognitiveLoadLevel loadLevel() const { return m_loadLevel; }
    double ringSize() const { return m_size; }
    double lineWidth() const { return m_lineWidth; }

    // Whether the pulse runs: shown, ambient motion on, Reduce Motion off.
    bool isPulsing() const;
    QRectF drawingRect() const override;

    // Seconds per breath for the level index L: 3.2 − 0.6 L.
    static double pulsePeriod(int levelIndex);
    // 0...1 at the date (seconds since the reference date), following a sine of the period.
    static double pulseValue(int levelIndex, double secondsSinceReferenceDate);
    // Halo, glow and glow radius for the level at pulse p (0 gives the still ring).
    static Pulse pulseAt(int levelIndex, double p);
    // Seconds from the date to the next pulse frame: one frame at pulseFrameRate where the pulse
    // changes fastest, longer where it changes less, so that no frame changes it more than that.
    static double nextPulseFrameDelay(int levelIndex, double secondsSinceReferenceDate);
    // Where the arc ends, as a fraction of the circle from its start at the top: never less than
    // 15 % of the sweep, and the top gap stays open.
    static double arcEnd(double progress);

    // The pulse and the animated progress shown now.
    Pulse currentPulse() const;
    double displayedProgress() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Every layer drawn afresh, as the kept layers are checked against.
    void paintUncached(QPainter& painter);

protected:
    void paintDrawing(QPainter& painter) override;
    bool event(QEvent* event) override;

private:
    struct SpriteKey {
        double devicePixelRatio { 1 };
        QPointF phase;
        QColor tint;
        double size { 0 };
        double lineWidth { 0 };
        double end { 0 };

        bool operator==(const SpriteKey&) const = default;
    };

    void updatePulseTimer();
    void schedulePulseFrame();
    void paintHalo(QPainter& painter, const QPointF& center, double opacity) const;
    void paintTrackAndArc(QPainter& painter, const QPointF& center, double end) const;
    QPointF dotCenter(const QPointF& center, double end) const;
    void paintGlow(QPainter& painter, const QPointF& dot, const Pulse& pulse) const;
    void paintDot(QPainter& painter, const QPointF& dot) const;

    double m_progress { 0 };
    QColor m_tint;
    double m_size { 120 };
    double m_lineWidth { 6 };
    CognitiveLoadLevel m_loadLevel {};
    AnimatedValue m_shownProgress;
    AnimationDriver* m_driver { nullptr };
    QTimer m_pulseTimer;
    std::optional<SpriteKey> m_haloKey;
    QImage m_halo;
    std::optional<SpriteKey> m_bodyKey;
    QImage m_body;
    struct GlowKey {
        double devicePixelRatio { 1 };
        QPointF phase;
        QColor tint;
        double end { 0 };
        double radius { 0 };
        double opacity { 0 };

        bool operator==(const GlowKey&) const = default;
    };
    std::optional<GlowKey> m_glowKey;
    QImage m_glow;
};
