/*
 * Declares the adapter that gives AppState the ActivitySampling interface over an ActivityMonitor
 * it owns through a unique_ptr.
 */
#pragma once

#include "app/ActivitySampling.h"

#include <memory>

class ActivityMonitor;

// AppState's view of the sensing layer's activity monitor, which it owns.
class ActivityMonitorSampler final : public ActivitySampling {
public:
    explicit ActivityMonitorSampler(std::unique_ptr<ActivityMonitor> monitor);
    ~ActivityMonitorSampler() override;

    void start() override;
    void stop() override;
    void sample() override;
    const ActivitySnapshot& snapshot() const override;
    bool isGlobalMonitoringActive() const override;
    void refreshInputMonitoring() override;
    std::optional<double> takePendingRestDuration() override;
    void setOnNeedsEvaluation(std::function<void()> callback) override;

    // Dereferences the owned pointer, so the reference is valid only while this sampler lives.
    ActivityMonitor& monitor() const { return *m_monitor; }

private:
    std::unique_ptr<ActivityMonitor> m_monitor;
};
