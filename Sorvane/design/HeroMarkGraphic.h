#pragma once

#include "design/Animation.h"
#include "design/OverflowingWidget.h"

#include <QPointF>
#include <QTimer>
#include <optional>

class QPainter;

enum class HeroMarkStyle { flat, neonTube };

// The application's mark: an open ring with a dot in its gap, drawn from vector shapes. Flat is a
// thin lime line with a soft glow; the neon tube a glowing gradient tube with halo, glow rings, a
// specular line and a lit bead. A pulsing mark swings between its rest and pulse values, 4 s each
// way, and stops at rest at once when pulsing ends.
//
// The widget lays out the frameSize square, and the mark is centred on whatever rectangle it is
// given; the glows and the pulse reach past it without taking layout room.
class HeroMarkGraphic : public OverflowingWidget {
    Q_OBJECT
public:
    static constexpr double pulseHalfCycle = 4.0;
    // The swing is slow: at its fastest the dot and the glow's edge move about a third of a pixel
    // between two frames at 1x, so the pulse looks continuous at a fraction of the display's rate.
    static constexpr int pulseFramesPerSecond = 8;
    // Near the ends of each swing the mark barely moves: frames are spaced out there, up to this far.
    static constexpr double longestFrameInterval = 0.5;

    HeroMarkGraphic(double frameSize, bool isPulsing, HeroMarkStyle style, QWidget* parent = nullptr);

    double frameSize() const { return m_frameSize; }
    HeroMarkStyle style() const { return m_style; }
    bool isPulsing() const { return m_isPulsing; }
    void setPulsing(bool pulsing);

    // 0 at rest, 1 at the pulse values.
    double pulse() const;
    QRectF drawingRect() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The mark in the square of side frameSize centred at center, at pulse p.
    static void paintFlat(QPainter& painter, const QPointF& center, double frameSize, double pulse);
    static void paintNeonTube(QPainter& painter, const QPointF& center, double frameSize, double pulse, bool iconMode);

    // Shared geometry: the dot sits on the ring's centre line in the middle of the gap.
    static QPointF dotOffset(double frameSize);
    static double ringDiameter(double frameSize) { return 0.74 * frameSize; }
    static double flatLineWidth(double frameSize);
    static double neonBaseWidth(double frameSize);

    // Seconds from now to the next frame of the pulse: the longest wait, from one frame at
    // pulseFramesPerSecond up to longestFrameInterval, over which the pulse moves no more than it
    // does between two frames at that rate at its fastest.
    static double nextFrameDelay(const RepeatingAnimation& loop, double now);

protected:
    HeroMarkGraphic(double frameSize, bool isPulsing, bool iconMode, QWidget* parent);

    void paintDrawing(QPainter& painter) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double now() const;
    void scheduleFrame();

    double m_frameSize { 0 };
    bool m_isPulsing { false };
    HeroMarkStyle m_style { HeroMarkStyle::flat };
    bool m_iconMode { false };
    std::optional<RepeatingAnimation> m_loop;
    QTimer m_frameTimer;
};

// The neon rendering on its own. In icon mode (no caller uses it) the halo and the wide outer glow
// are left out, so the mark stays inside its square.
class NeonTubeMarkGraphic final : public HeroMarkGraphic {
    Q_OBJECT
public:
    NeonTubeMarkGraphic(double frameSize, bool isPulsing, bool iconMode = false, QWidget* parent = nullptr)
        : HeroMarkGraphic(frameSize, isPulsing, iconMode, parent)
    {
    }
};
