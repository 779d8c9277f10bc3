#pragma once

struct ActivitySnapshot;

// The application's sensor as its owner sees it: the latest sample, and starting and stopping.
class ActivityMonitoring {
public:
    virtual ~ActivityMonitoring() = default;

    virtual const ActivitySnapshot& snapshot() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};
