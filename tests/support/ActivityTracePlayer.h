#pragma once

#include "model/Date.h"

#include <cstddef>
#include <functional>

class ActivityTrace;
class FakeInputEventSource;
class FakeSensingBackend;
class ManualClock;

// Replays a recorded activity trace on a manual clock, second by second. At each probe it sets the
// desktop state, fires the lock, sleep, wake, unlock and activation notices that the change implies,
// delivers the probe's input events at that instant (to the global source when it runs, else to the
// local monitor), runs the queued main-thread tasks and calls onSecond. Between probes it steps one
// second at a time, running queued tasks and onSecond at each step.
//
// The clock should start at or before the trace's first probe; the monotonic clock should follow it.
class ActivityTracePlayer {
public:
    ActivityTracePlayer(
        const ActivityTrace& trace, ManualClock& clock, FakeSensingBackend& backend, FakeInputEventSource& input);

    // Called after each step with the time of the step, e.g. to run the application's tick.
    std::function<void(Date)> onSecond;

    bool atEnd() const;
    // Moves to the next second, or to the next probe when that comes sooner. Answers false at the end.
    bool step();
    // Steps while the next step is not later than `until`.
    void playUntil(Date until);
    void playToEnd();
    Date now() const;

private:
    void applyProbe(std::size_t index);
    void finishStep();

    const ActivityTrace& m_trace;
    ManualClock& m_clock;
    FakeSensingBackend& m_backend;
    FakeInputEventSource& m_input;
    std::size_t m_nextProbe { 0 };
    bool m_locked { false };
    bool m_sleeping { false };
};
