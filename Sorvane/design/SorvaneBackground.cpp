/*
 * A widget that paints the mood backdrop by packing its state into a renderer Frame on each paint
 * and handing it to a caching renderer. Three repeating loops, for wave drift, glow pulse and ring
 * swell, are created when the ambient pulse object reports active and the widget is animated, and
 * are cleared when it reports inactive. A frame timer repaints at framesPerSecond while any loop
 * exists, and each value is read from its loop at the environment's steady clock time, so it
 * depends on when a paint happens, not on timer ticks. A preview host gets only the wave drift.
 */
#include "design/SorvaneBackground.h"

#include "design/AmbientPulse.h"
#include "design/Environment.h"

#include <QPainter>

namespace {

// FIXME: ask the application core once it offers its preview-host check.
bool environmentSaysPreviewHost()
{
    // True only when either of two host environment variables is exactly "1"; any other value
    // gives false.
    return qEnvironmentVariable("XCODE_RUNNING_FOR_PREVIEWS") == QLatin1String("1")
        || qEnvironmentVariable("XCODE_RUNNING_FOR_PLAYGROUNDS") == QLatin1String("1");
}

}

SorvaneBackground::SorvaneBackground(
    FocusMood mood, bool animated, std::optional<QColor> accentOverride, QWidget* parent)
    : QWidget(parent)
    , m_mood(mood)
    , m_animated(animated)
    , m_accentOverride(std::move(accentOverride))
    , m_runningForPreviews(environmentSaysPreviewHost())
{
    // Qt skips erasing the widget before each paint, so what the renderer draws is all that shows.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse events go to the widgets underneath, so the backdrop never takes clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // 1000 / 20 gives a 50 ms interval.
    m_frameTimer.setInterval(1000 / framesPerSecond);
    // qOverload<> selects the argument-free update() among its overloads.
    connect(&m_frameTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_pulse = ambientPulse(this);
    // This signal is the only path to stopCycles; showEvent can only start the cycles.
    connect(m_pulse, &AmbientPulseModifier::activeChanged, this,
        [this](bool active, bool) { ambientPhaseActiveChanged(active); });
}

void SorvaneBackground::setMood(FocusMood mood)
{
    // An unchanged mood skips the repaint.
    if (m_mood == mood)
        return;
    m_mood = mood;
    update();
}

void SorvaneBackground::setAccentOverride(std::optional<QColor> accent)
{
    // No equality check here: every call repaints, even with the same colour.
    m_accentOverride = std::move(accent);
    update();
}

void SorvaneBackground::setColorScheme(ColorScheme scheme)
{
    if (m_colorScheme == scheme)
        return;
    m_colorScheme = scheme;
    update();
}

void SorvaneBackground::setRunningForPreviews(bool previews)
{
    // Takes effect on the next paint through showsMotionLayer, but glow and ring loops already
    // created stay until cycles restart.
    m_runningForPreviews = previews;
    update();
}

FocusMoodTokens SorvaneBackground::resolvedTokens() const
{
    // The leading :: calls the free function, not this member.
    return ::resolvedTokens(m_mood, m_accentOverride, Environment::accentBlend(this));
}

bool SorvaneBackground::isAmbientPhaseActive() const
{
    return m_pulse->isActive();
}

double SorvaneBackground::now() const
{
    return Environment::timeSource(this).steadySeconds();
}

bool SorvaneBackground::ambientAnimationsEnabled() const
{
    return Environment::ambientAnimationsEnabled(this);
}

double SorvaneBackground::ambientPhase() const
{
    // Progress of the loop at the current steady time; 0 when no loop exists.
    return m_phaseLoop ? m_phaseLoop->progress(now()) : 0.0;
}

double SorvaneBackground::glowPulse() const
{
    return m_glowLoop ? m_glowLoop->progress(now()) : 0.0;
}

double SorvaneBackground::ringPulse() const
{
    return m_ringLoop ? m_ringLoop->progress(now()) : 0.0;
}

bool SorvaneBackground::showsMotionLayer() const
{
    return m_animated && ambientAnimationsEnabled() && !m_runningForPreviews;
}

double SorvaneBackground::ringExpansion() const
{
    // Gated by showsMotionLayer as well, so a running ring loop still reads 0 in a preview host.
    return showsMotionLayer() ? ringPulse() : 0.0;
}

double SorvaneBackground::wavePhase() const
{
    // Not gated by the preview flag: a preview host still drifts the waves.
    return m_animated && ambientAnimationsEnabled() ? ambientPhase() : 0.0;
}

SorvaneBackgroundRenderer::Frame SorvaneBackground::currentFrame() const
{
    // The renderer compares whole Frames to decide whether to recompose, so a change in any field
    // forces a new frame image.
    SorvaneBackgroundRenderer::Frame frame;
    frame.mood = m_mood;
    frame.tokens = resolvedTokens();
    frame.size = QSizeF(size());
    frame.wavePhase = wavePhase();
    frame.glowPulse = glowPulse();
    frame.ringExpansion = ringExpansion();
    frame.showsMotionLayer = showsMotionLayer();
    frame.colorScheme = m_colorScheme;
    return frame;
}

void SorvaneBackground::ambientPhaseActiveChanged(bool active)
{
    if (!active) {
        stopCycles();
        return;
    }
    // An inactive pulse stops the cycles even when the widget is not animated; an active one
    // starts them only when it is.
    if (m_animated)
        startCycles();
}

void SorvaneBackground::startCycles()
{
    // All three loops share this start time, so they begin their swings together.
    const double start = now();
    if (ambientAnimationsEnabled()) {
        m_phaseLoop = RepeatingAnimation { start, waveDriftDuration, Easing::easeInOut, true };
        if (!m_runningForPreviews) {
            m_glowLoop = RepeatingAnimation { start, glowPulseDuration, Easing::easeInOut, true };
            m_ringLoop = RepeatingAnimation { start, ringSwellDuration, Easing::easeInOut, true };
        }
    }
    // With ambient animations off no loop exists and the timer stays stopped.
    if (m_phaseLoop || m_glowLoop || m_ringLoop)
        m_frameTimer.start();
    update();
}

void SorvaneBackground::stopCycles()
{
    // Without animation: every value back at 0 at once.
    m_phaseLoop.reset();
    m_glowLoop.reset();
    m_ringLoop.reset();
    m_frameTimer.stop();
    update();
}

void SorvaneBackground::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restarting reassigns every loop with a fresh start time, so the swings begin again from
    // their start.
    if (isAmbientPhaseActive() && m_animated)
        startCycles();
}

bool SorvaneBackground::event(QEvent* event)
{
    // Environment changes can alter the accent blend and the animation gates, so a repaint is
    // requested.
    if (event->type() == EnvironmentChangeEvent::eventType())
        update();
    return QWidget::event(event);
}

void SorvaneBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The renderer reuses its last frame image when the Frame and device pixel ratio are
    // unchanged.
    m_renderer.paint(painter, currentFrame());
}
