/*
 * Drives an ActivityMonitor by hand. tick() advances the manual clock, runs posted Qt events and
 * samples once. replay() lets a trace player move the clock and samples after each second it
 * plays.
 */
#include "support/SensingRig.h"

#include "sensing/ActivityTrace.h"

#include <QCoreApplication>

SensingRig::SensingRig(Date start)
    : clock(start)
{
    GlobalInputMonitor::resetSourceBackoff();
}

void SensingRig::runQueuedTasks()
{
    QCoreApplication::sendPostedEvents();
}

const ActivitySnapshot& SensingRig::tick(double seconds)
{
    clock.advance(seconds);
    // Queued tasks run before sampling, so the sample reflects input handled during this step.
    runQueuedTasks();
    monitor.sample();
    return monitor.snapshot();
}

ActivityTracePlayer SensingRig::player(const ActivityTrace& trace)
{
    return ActivityTracePlayer(trace, clock, backend, input);
}

std::vector<SensingRig::Sample> SensingRig::replay(const ActivityTrace& trace)
{
    std::vector<Sample> samples;
    ActivityTracePlayer replayer = player(trace);
    replayer.onSecond = [&](Date at) {
        monitor.sample();
        samples.push_back({ at, monitor.snapshot() });
    };
    replayer.playToEnd();
    return samples;
}
