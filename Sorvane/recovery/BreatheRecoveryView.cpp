/*
 * A view that paces a breathing exercise. Showing it starts a cycle from the current animation
 * time, and each call to advance works out the step from the elapsed time, applies it when it
 * differs from the last one, and arms a single-shot timer for the next step boundary. Hiding the
 * view clears m_breathing and stops the timer, so a stray advance does nothing.
 */
#include "recovery/BreatheRecoveryView.h"

#include "design/Environment.h"
#include "design/LottieView.h"
#include "design/Palette.h"
#include "model/L10n.h"
#include "recovery/RecoveryTypography.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

// The phase names are shown as they are, untranslated.
const BreatheRecoveryView::Step BreatheRecoveryView::steps[3] = {
    { "Breathe in", 1.25, 4.0, 4.0 },
    { "Hold", 1.25, 4.0, 4.0 },
    { "Breathe out", 1.0, 6.0, 6.0 },
};

BreatheRecoveryView::BreatheRecoveryView(QWidget* parent)
    : QWidget(parent)
    , m_phase(QString::fromLatin1(steps[0].phase))
{
    // The timer is re-armed on every advance with the exact delay to the next boundary.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &BreatheRecoveryView::advance);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* ring = new QWidget(this);
    ring->setFixedSize(ringSide, ringSide);
    auto* stack = new QGridLayout(ring);
    stack->setContentsMargins(0, 0, 0, 0);
    // The first style comes from the member defaults, 1.0 and 4.0. The first advance then applies
    // steps[0].
    m_illustration = new LottieView(LottieView::Style::breathing(m_ringScale, m_ringDuration), ring);
    // The frame is the ring's natural size; the ring swells beyond it when scaled.
    m_illustration->setFixedSize(ringSide, ringSide);
    m_phaseLabel = recoveryLabel(m_phase, recoveryFont(11, QFont::Medium), Palette::textSecondary());
    m_phaseLabel->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_illustration, 0, 0, Qt::AlignCenter);
    // Both widgets share one grid cell, so the phase label lies over the centre of the ring.
    stack->addWidget(m_phaseLabel, 0, 0, Qt::AlignCenter);

    auto* caption = recoveryLabel(
        L10n::literal("Inhale 4s \u00b7 Hold 4s \u00b7 Exhale 6s"), recoveryFont(11), Palette::textSecondary());
    caption->setAlignment(Qt::AlignCenter);

    column->addWidget(ring, 0, Qt::AlignHCenter);
    column->addWidget(caption, 0, Qt::AlignHCenter);
    setAccessibleName(L10n::literal("Guided breathing. %1").arg(m_phase));
}

double BreatheRecoveryView::now() const
{
    return Environment::timeSource(this).steadySeconds();
}

void BreatheRecoveryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startBreathing();
}

void BreatheRecoveryView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopBreathing();
}

void BreatheRecoveryView::startBreathing()
{
    if (m_breathing)
        return;
    m_breathing = true;
    // Restarting sets the cycle's origin to now, and setting m_appliedStep to −1 forces the first
    // step to be applied.
    m_cycleStart = now();
    m_appliedStep = -1;
    advance();
}

void BreatheRecoveryView::stopBreathing()
{
    m_breathing = false;
    m_timer.stop();
}

void BreatheRecoveryView::advance()
{
    if (!m_breathing)
        return;
    // Steps follow the clock, not the timer's punctuality: a late or skipped firing lands on the
    // step the time falls in.
    const double elapsed = std::max(0.0, now() - m_cycleStart);
    // For example, an elapsed time of 30 s gives cycle 2 and a position of 2 s within it, so index
    // 0 (breathe in) with stepEnd = 4.
    const auto cycle = static_cast<long long>(std::floor(elapsed / cycleSeconds));
    const double within = elapsed - double(cycle) * cycleSeconds;
    int index = 0;
    double stepEnd = steps[0].wait;
    // The loop stops at index 2, so the last step covers the rest of the cycle. The waits 4 + 4 +
    // 6 add up to cycleSeconds.
    while (index < 2 && within >= stepEnd) {
        ++index;
        stepEnd += steps[index].wait;
    }
    // Steps are numbered across cycles, so the same phase in the next cycle is still applied
    // again. Cycle 2, index 0 gives step 6.
    const long long absoluteStep = cycle * 3 + index;
    if (absoluteStep != m_appliedStep) {
        m_appliedStep = absoluteStep;
        apply(steps[index]);
    }
    const double untilNext = double(cycle) * cycleSeconds + stepEnd - elapsed;
    // Continuing the example, untilNext = 28 + 4 − 30 = 2 s, so the timer is set for 2000 ms.
    // Rounding up, with a floor of 1 ms, means the timer never fires just before the boundary and
    // then spins at 0 ms.
    m_timer.start(std::max(1, int(std::ceil(untilNext * 1000))));
}

void BreatheRecoveryView::apply(const Step& step)
{
    // The label, the ring's animation and the accessible name change together.
    m_phase = QString::fromLatin1(step.phase);
    m_ringDuration = step.ringDuration;
    m_ringScale = step.ringScale;
    m_phaseLabel->setText(m_phase);
    m_illustration->setStyle(LottieView::Style::breathing(m_ringScale, m_ringDuration));
    setAccessibleName(L10n::literal("Guided breathing. %1").arg(m_phase));
}
