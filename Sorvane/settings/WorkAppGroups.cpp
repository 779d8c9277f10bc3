/*
 * Produces the Work Apps grouping from the current list and AppState's optional partition. Each
 * partitioned entry is replaced by the list entry with the same id. Without a partition every app
 * goes, sorted by name, into the installed group, and neither header shows. Both headers show only
 * when both groups are non-empty.
 */
#include "settings/WorkAppGroups.h"

#include "app/MonitoredAppList.h"

namespace {

// The partition keeps the values of its last computation; the list holds the current ones.
QList<MonitoredApp> withLiveEntries(QList<MonitoredApp> group, const QList<MonitoredApp>& apps)
{
    for (MonitoredApp& app : group) {
        for (const MonitoredApp& live : apps) {
            // Entries with no match in the list keep the partition's values.
            if (live.id == app.id) {
                app = live;
                break;
            }
        }
    }
    return group;
}

}

WorkAppGroups WorkAppGroups::make(
    const QList<MonitoredApp>& apps, const std::optional<MonitoredAppsPartition>& partition)
{
    WorkAppGroups groups;
    if (!partition) {
        groups.installed = MonitoredAppList::sortedByName(apps);
        return groups;
    }
    groups.installed = withLiveEntries(partition->installed, apps);
    groups.other = withLiveEntries(partition->other, apps);
    // Example: 3 installed and 0 other shows no headers; 3 and 1 shows both.
    groups.showsInstalledHeader = !groups.installed.isEmpty() && !groups.other.isEmpty();
    groups.showsOtherHeader = groups.showsInstalledHeader;
    return groups;
}
