#pragma once

#include "model/MonitoredApp.h"

#include <QList>

// The monitored apps split for the settings view, each part sorted by name.
struct MonitoredAppsPartition {
    QList<MonitoredApp> installed;
    QList<MonitoredApp> other;

    bool operator==(const MonitoredAppsPartition&) const = default;
};
