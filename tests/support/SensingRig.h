#pragma once

#include "sensing/ActivityMonitor.h"
#include "support/ActivityTracePlayer.h"
#include "support/FakeAppCategorySource.h"
#include "support/FakeInputEventSource.h"
#include "support/FakeSensingBackend.h"
#include "support/ManualClock.h"
#include "support/ManualMonotonicClock.h"

#include <vector>

class ActivityTrace;

// An activity monitor on a manual clock with a fake desktop and a fake input source, for replaying
// recorded activity headless. The monotonic clock follows the manual clock, and the process-wide
// input-source back-off starts clean.
struct SensingRig {
    explicit SensingRig(Date start = Date::fromReference(0));

    ManualClock clock;
    ManualMonotonicClock monotonic { clock };
    FakeInputEventSource input;
    FakeSensingBackend backend { clock };
    FakeAppCategorySource categories;
    ActivityMonitor monitor { backend, input, categories, clock, monotonic };

    // Runs the main-thread tasks the monitor queued (input handlers, evaluation requests).
    static void runQueuedTasks();
    // Moves the clock, runs queued tasks and samples, as one tick does.
    const ActivitySnapshot& tick(double seconds = 1);
    ActivityTracePlayer player(const ActivityTrace& trace);

    struct Sample {
        Date at;
        ActivitySnapshot snapshot;
    };
    // Replays the whole trace, sampling once per step, and answers every sample.
    std::vector<Sample> replay(const ActivityTrace& trace);
};
