#pragma once

#include "design/Animation.h"
#include "services/DelayScheduler.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class AnimationDriver;
class HeroMarkGraphic;

// The finishing animation of the tour's last page, 160 x 160: a glow grows in with a full ring and a
// check mark (phase 1, at once), the check shrinks away while the ring opens a gap at the upper right
// (phase 2, 0.85 s), a dot fades in inside the gap (phase 3, 1.23 s) and the ring gives way to the
// pulsing brand mark (phase 4, 1.85 s). Showing the hero plays the sequence from the start, hiding it
// stops it; under Reduce Motion the final state shows at once and the ring never does.
class OnboardingDoneHero final : public QWidget {
    Q_OBJECT
public:
    static constexpr double frameSize = 120;
    static constexpr int side = 160;
    // The glow: a radial gradient to clear at this radius, blurred by the second.
    static constexpr double glowRadius = 80;
    static constexpr double glowBlurRadius = 8;
    // Waits between the phases, each counted from the start of the previous one.
    static constexpr double phase2Delay = 0.85;
    static constexpr double phase3Delay = 0.38;
    static constexpr double phase4Delay = 0.62;

    explicit OnboardingDoneHero(DelayScheduler& scheduler, QWidget* parent = nullptr);
    ~OnboardingDoneHero() override;

    void startSequence();
    void cancelSequence();
    void resetState();

    // 0 before the sequence, then the last phase started.
    int phase() const { return m_phase; }
    bool isSequenceRunning() const { return m_sequenceToken.has_value(); }
    bool showsFinalMark() const { return m_showFinalMark; }
    bool isPulsing() const { return m_isPulsing; }
    // Where each animated value is heading.
    struct Targets {
        double glowOpacity, glowScale, ringOpacity, checkOpacity, checkScale, trimStart, trimEnd, ringRotation,
            dotOpacity;
    };
    Targets targets() const;
    // The blurred glow disc at full size, centred in the image.
    const QImage& glowImage(double devicePixelRatio);

    QSize sizeHint() const override { return { side, side }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void runPhase2();
    void runPhase3();
    void runPhase4();
    void setShowFinalMark(bool show, Animation animation);
    void syncMark(double now);
    double now() const;
    bool isAnimating(double now) const;

    DelayScheduler& m_scheduler;
    AnimatedValue m_glowOpacity { 0 };
    AnimatedValue m_glowScale { 0.88 };
    AnimatedValue m_ringOpacity { 0 };
    AnimatedValue m_checkOpacity { 0 };
    AnimatedValue m_checkScale { 0.88 };
    AnimatedValue m_trimStart { 0 };
    AnimatedValue m_trimEnd { 1 };
    AnimatedValue m_ringRotation { -90 };
    AnimatedValue m_dotOpacity { 0 };
    // 0 the ring group, 1 the brand mark; the two cross-fade.
    AnimatedValue m_markBlend { 0 };
    bool m_showFinalMark { false };
    bool m_isPulsing { false };
    int m_phase { 0 };
    std::optional<DelayScheduler::Token> m_sequenceToken;
    HeroMarkGraphic* m_mark { nullptr };
    AnimationDriver* m_driver { nullptr };
    QImage m_glow;
};
