#pragma once

#include "design/Animation.h"
#include "design/FocusMood.h"
#include "design/SorvaneBackgroundLayers.h"
#include "design/SorvaneBackgroundRenderer.h"

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <optional>

class AmbientPulseModifier;

// The softly lit backdrop behind the prompt hero: a dark gradient with a low landscape, a central
// glow, faint rings, two light blobs, the mood's motif, thin wave lines and film grain.
//
// An animated backdrop breathes where ambient motion is on and Reduce Motion is off: the waves
// drift, the rings swell and a second glow pulses, each swinging 0 → 1 → 0 without end, 20, 16 and
// 7 seconds per swing. Anywhere else every value rests at 0.
class SorvaneBackground : public QWidget {
    Q_OBJECT
public:
    static constexpr double waveDriftDuration = 20;
    static constexpr double glowPulseDuration = 7;
    static constexpr double ringSwellDuration = 16;
    static constexpr int framesPerSecond = 20;

    SorvaneBackground(
        FocusMood mood, bool animated, std::optional<QColor> accentOverride = std::nullopt, QWidget* parent = nullptr);

    FocusMood mood() const { return m_mood; }
    void setMood(FocusMood mood);
    bool isAnimated() const { return m_animated; }
    std::optional<QColor> accentOverride() const { return m_accentOverride; }
    void setAccentOverride(std::optional<QColor> accent);
    ColorScheme colorScheme() const { return m_colorScheme; }
    void setColorScheme(ColorScheme scheme);

    // The tokens every layer paints with (the override first, then the environment's accent blend).
    FocusMoodTokens resolvedTokens() const;

    // True while ambient motion may run here (shown, enabled by an ancestor, Reduce Motion off).
    bool isAmbientPhaseActive() const;
    // The three swinging values now; 0 while they do not run.
    double ambientPhase() const;
    double glowPulse() const;
    double ringPulse() const;

    // What the layers are given now.
    bool showsMotionLayer() const;
    double ringExpansion() const;
    double wavePhase() const;
    SorvaneBackgroundRenderer::Frame currentFrame() const;

    // A design-time preview host never runs the glow motion or the ring swell. Read from the
    // environment by default.
    void setRunningForPreviews(bool previews);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ambientPhaseActiveChanged(bool active);
    void startCycles();
    void stopCycles();
    double now() const;
    bool ambientAnimationsEnabled() const;

    FocusMood m_mood { FocusMood::sunrise };
    bool m_animated { false };
    std::optional<QColor> m_accentOverride;
    ColorScheme m_colorScheme { ColorScheme::dark };
    bool m_runningForPreviews { false };
    AmbientPulseModifier* m_pulse { nullptr };
    std::optional<RepeatingAnimation> m_phaseLoop;
    std::optional<RepeatingAnimation> m_glowLoop;
    std::optional<RepeatingAnimation> m_ringLoop;
    QTimer m_frameTimer;
    SorvaneBackgroundRenderer m_renderer;
};
