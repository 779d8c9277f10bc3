/*
 * Replays an ActivityTrace against a ManualClock, a FakeSensingBackend and a FakeInputEventSource.
 * Each step either applies the next record at its time or moves the clock one second toward it,
 * then flushes posted Qt events and calls onSecond. m_nextProbe indexes the next record. m_locked
 * and m_sleeping remember the last applied record, so only changes become lock, sleep, wake or
 * unlock calls.
 */
#include "support/ActivityTracePlayer.h"

#include "sensing/ActivityTrace.h"
#include "support/FakeInputEventSource.h"
#include "support/FakeSensingBackend.h"
#include "support/ManualClock.h"

#include <QCoreApplication>

ActivityTracePlayer::ActivityTracePlayer(
    const ActivityTrace& trace, ManualClock& clock, FakeSensingBackend& backend, FakeInputEventSource& input)
    : m_trace(trace)
    , m_clock(clock)
    , m_backend(backend)
    , m_input(input)
{
}

bool ActivityTracePlayer::atEnd() const
{
    return m_nextProbe >= m_trace.records().size();
}

Date ActivityTracePlayer::now() const
{
    return m_clock.now();
}

bool ActivityTracePlayer::step()
{
    if (atEnd())
        return false;
    const ActivityTraceRecord& next = m_trace.records()[m_nextProbe];
    // The first probe is played where it stands; later ones are reached in steps of at most a second.
    bool started = m_nextProbe > 0;
    // Example: with the clock at 10 and the next record at 13, steps go to 11 and 12; at 12, since
    // 12 + 1 ≥ 13, the clock is set to 13 and the record is applied.
    if (!started || m_clock.now() + 1 >= next.time) {
        m_clock.set(next.time);
        applyProbe(m_nextProbe++);
    } else {
        m_clock.advance(1);
    }
    finishStep();
    return true;
}

void ActivityTracePlayer::playUntil(Date until)
{
    while (!atEnd()) {
        const ActivityTraceRecord& next = m_trace.records()[m_nextProbe];
        // Mirrors step()'s choice of the next time, so playing stops before any step that would
        // move past until.
        Date nextStep = (m_nextProbe == 0 || m_clock.now() + 1 >= next.time) ? next.time : m_clock.now() + 1;
        if (nextStep > until)
            return;
        step();
    }
}

void ActivityTracePlayer::playToEnd()
{
    while (step()) { }
}

void ActivityTracePlayer::applyProbe(std::size_t index)
{
    const ActivityTraceRecord& probe = m_trace.records()[index];
    m_backend.pointerMovedAt = probe.pointerMovedAt;

    // A rest begins before anything ends, so a lock during sleep stays one rest.
    if (probe.locked && !m_locked)
        m_backend.lock();
    if (probe.sleeping && !m_sleeping)
        m_backend.sleep();
    if (!probe.sleeping && m_sleeping)
        m_backend.wake();
    if (!probe.locked && m_locked)
        m_backend.unlock();
    m_locked = probe.locked;
    m_sleeping = probe.sleeping;

    if (probe.frontmost != m_backend.frontmost) {
        if (probe.frontmost)
            m_backend.activate(probe.frontmost->bundleIdentifier, probe.frontmost->localizedName);
        else
            m_backend.frontmost.reset(); // nothing in front: the desktop sends no activation
    }

    // Input goes through the event source while it is running, and otherwise through the backend's
    // local delivery.
    auto deliver = [&](InputEventKind kind, int count) {
        if (m_input.isRunning())
            m_input.deliver(kind, count);
        else
            m_backend.deliverLocal(kind, count);
    };
    deliver(InputEventKind::key, probe.keys);
    deliver(InputEventKind::click, probe.clicks);
    deliver(InputEventKind::scroll, probe.scrolls);
}

void ActivityTracePlayer::finishStep()
{
    // Runs queued slots before onSecond, so observers see the effects of this second.
    QCoreApplication::sendPostedEvents();
    if (onSecond)
        onSecond(m_clock.now());
}
