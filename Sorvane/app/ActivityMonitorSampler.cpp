/*
 * Forwards each ActivitySampling call unchanged to the owned ActivityMonitor, with no state or
 * checks of its own. setOnNeedsEvaluation stores the callback straight into the monitor's
 * onNeedsEvaluation member, replacing any earlier one.
 */
#include "app/ActivityMonitorSampler.h"

#include "sensing/ActivityMonitor.h"

ActivityMonitorSampler::ActivityMonitorSampler(std::unique_ptr<ActivityMonitor> monitor)
    : m_monitor(std::move(monitor))
{
}

// Defined here, where ActivityMonitor is a complete type, so the unique_ptr can delete it.
ActivityMonitorSampler::~ActivityMonitorSampler() = default;

void ActivityMonitorSampler::start()
{
    m_monitor->start();
}

void ActivityMonitorSampler::stop()
{
    m_monitor->stop();
}

void ActivityMonitorSampler::sample()
{
    m_monitor->sample();
}

const ActivitySnapshot& ActivityMonitorSampler::snapshot() const
{
    return m_monitor->snapshot();
}

bool ActivityMonitorSampler::isGlobalMonitoringActive() const
{
    return m_monitor->isGlobalMonitoringActive();
}

void ActivityMonitorSampler::refreshInputMonitoring()
{
    m_monitor->refreshInputMonitoring();
}

std::optional<double> ActivityMonitorSampler::takePendingRestDuration()
{
    return m_monitor->takePendingRestDuration();
}

void ActivityMonitorSampler::setOnNeedsEvaluation(std::function<void()> callback)
{
    m_monitor->onNeedsEvaluation = std::move(callback);
}
