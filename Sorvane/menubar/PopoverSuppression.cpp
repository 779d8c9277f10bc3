/*
 * Counts nested begin and end calls that keep the popover hidden, and adds a grace period after
 * the count returns to 0. The grace is tracked two ways: isInForce checks a clock deadline, and a
 * scheduled callback clears the deadline and emits released. Scheduled callbacks hold a QPointer,
 * so they do nothing once the object is gone, and the destructor cancels the pending grace end.
 * The first begin starts watching focus-window changes. From then on, a popover window that gains
 * focus while suppression is in force is closed.
 */
#include "menubar/PopoverSuppression.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>

PopoverSuppression::PopoverSuppression(const MonotonicClock& clock, DelayScheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
{
}

PopoverSuppression::~PopoverSuppression()
{
    if (m_delayedEnd)
        m_scheduler.cancel(*m_delayedEnd);
}

bool PopoverSuppression::isInForce() const
{
    return m_depth > 0 || (m_graceUntil && m_clock.now() < *m_graceUntil);
}

void PopoverSuppression::begin()
{
    // A begin during grace cancels it, so the grace from an earlier end cannot expire in the
    // middle of a new suppression.
    if (m_delayedEnd)
        m_scheduler.cancel(*m_delayedEnd);
    m_delayedEnd.reset();
    m_graceUntil.reset();
    if (m_depth == 0) {
        installActivationObserver();
        hidePopover();
    }
    ++m_depth;
}

void PopoverSuppression::end()
{
    m_depth = std::max(0, m_depth - 1);
    hidePopover();
    if (m_depth != 0)
        return;
    if (m_popover)
        m_popover->restoreOpacity();
    m_graceUntil = m_clock.now()
        + std::chrono::duration_cast<MonotonicClock::Duration>(std::chrono::duration<double>(graceSeconds));
    if (m_delayedEnd)
        m_scheduler.cancel(*m_delayedEnd);
    QPointer<PopoverSuppression> self(this);
    m_delayedEnd = m_scheduler.schedule(graceSeconds, [self] {
        if (self)
            self->finishGrace();
    });
    // These timers keep no token and are never cancelled. Each one hides the popover only if
    // suppression is still in force when it fires.
    for (double delay : rehideDelays) {
        m_scheduler.schedule(delay, [self] {
            if (self)
                self->rehideIfInForce();
        });
    }
}

void PopoverSuppression::reset()
{
    // A grace still counts here after its deadline has passed, as long as finishGrace has not yet
    // run, so released is still emitted.
    const bool wasInForce = isInForce() || m_graceUntil.has_value();
    if (m_delayedEnd)
        m_scheduler.cancel(*m_delayedEnd);
    m_delayedEnd.reset();
    m_graceUntil.reset();
    m_depth = 0;
    if (m_popover)
        m_popover->restoreOpacity();
    if (wasInForce)
        emit released();
}

void PopoverSuppression::finishGrace()
{
    m_delayedEnd.reset();
    m_graceUntil.reset();
    hidePopover();
    emit released();
}

void PopoverSuppression::rehideIfInForce()
{
    if (isInForce())
        hidePopover();
}

void PopoverSuppression::hidePopover()
{
    if (m_popover)
        m_popover->hideForSuppression();
}

void PopoverSuppression::installActivationObserver()
{
    if (m_observesActivation || !qGuiApp)
        return;
    m_observesActivation = true;
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &PopoverSuppression::handleWindowActivated);
}

void PopoverSuppression::handleWindowActivated(QWindow* window)
{
    if (!isInForce() || !m_popover || !window)
        return;
    if (m_popover->isPopoverWindow(window))
        m_popover->closePopover();
}
