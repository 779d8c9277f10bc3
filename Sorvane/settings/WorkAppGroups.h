#pragma once

#include "app/MonitoredAppsPartition.h"
#include "model/MonitoredApp.h"

#include <QList>
#include <optional>

// How the Work Apps list is grouped: the installed apps, then the others, each with a header only
// when both groups show. Before the first partition every app is listed by name, without headers.
// Each entry carries the live switch state of the monitored-app list, so a row never shows a value
// older than the list.
struct WorkAppGroups {
    QList<MonitoredApp> installed;
    bool showsInstalledHeader { false };
    QList<MonitoredApp> other;
    bool showsOtherHeader { false };

    static WorkAppGroups make(const QList<MonitoredApp>& apps, const std::optional<MonitoredAppsPartition>& partition);

    bool operator==(const WorkAppGroups&) const = default;
};
