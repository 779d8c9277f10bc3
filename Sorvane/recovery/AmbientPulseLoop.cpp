/*
 * A view's ambient pulse modifier turns this loop on and off through activeChanged. While it is
 * on, a RepeatingAnimation runs from the moment it started, and every ambient clock frame samples
 * its progress into m_value, then repaints only the rectangle that dirtyRect returns. Switching it
 * off drops the animation and runs one last frame, which sets the value to 0.
 */
#include "recovery/AmbientPulseLoop.h"

#include "design/AmbientPulse.h"
#include "design/Environment.h"
#include "recovery/AmbientFrameClock.h"

#include <QWidget>

AmbientPulseLoop::AmbientPulseLoop(QWidget* view, double halfCycle, std::function<QRect()> dirtyRect)
    : QObject(view)
    , m_view(view)
    , m_halfCycle(halfCycle)
    , m_dirtyRect(std::move(dirtyRect))
{
    m_modifier = ambientPulse(view);
    // Only the first argument of activeChanged is used.
    connect(m_modifier, &AmbientPulseModifier::activeChanged, this, [this](bool active, bool) { setPulsing(active); });
    setPulsing(m_modifier->isActive());
}

double AmbientPulseLoop::now() const
{
    // Once the view is destroyed, the time falls back to 0.
    return m_view ? Environment::timeSource(m_view).steadySeconds() : 0.0;
}

void AmbientPulseLoop::frame()
{
    m_value = m_loop ? m_loop->progress(now()) : 0.0;
    if (m_view)
        m_view->update(m_dirtyRect());
}

void AmbientPulseLoop::setPulsing(bool pulsing)
{
    if (pulsing == isPulsing())
        return;
    // Disconnecting in both branches keeps a restart from leaving two subscriptions. Removing the
    // last listener is also what lets the clock leave the grid on its next tick.
    QObject::disconnect(m_frames);
    if (pulsing) {
        m_loop = RepeatingAnimation { now(), m_halfCycle, Easing::easeInOut, true };
        m_frames = AmbientFrameClock::shared().listen(this, &AmbientPulseLoop::frame);
    } else {
        m_loop.reset();
    }
    // An immediate frame shows the change at once instead of up to 1/8 s later, at the clock's
    // next frame.
    frame();
}
