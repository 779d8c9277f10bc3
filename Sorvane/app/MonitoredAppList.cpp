/*
 * Edits the user's app list in place and reads it. Toggling, adding and merging defaults report
 * whether anything changed, while the readers build id sets, a scan key and a display order.
 * Toggling matches on the id field; the other operations match on the bundle identifier.
 */
#include "app/MonitoredAppList.h"

#include "model/L10n.h"

#include <QCollator>
#include <QStringList>
#include <algorithm>

namespace MonitoredAppList {

bool toggle(QList<MonitoredApp>& apps, const QString& id)
{
    // Only the first match flips; a later entry with the same id keeps its state.
    auto it = std::find_if(apps.begin(), apps.end(), [&](const MonitoredApp& app) { return app.id == id; });
    if (it == apps.end())
        return false;
    it->isEnabled = !it->isEnabled;
    return true;
}

bool add(QList<MonitoredApp>& apps, const MonitoredApp& app)
{
    bool listed = std::any_of(apps.cbegin(), apps.cend(),
        [&](const MonitoredApp& existing) { return existing.bundleIdentifier == app.bundleIdentifier; });
    if (listed)
        return false;
    apps.append(app);
    return true;
}

bool mergeMissingDefaults(QList<MonitoredApp>& apps, const QList<MonitoredApp>& defaults)
{
    // Holds the identifiers already listed and grows as defaults are appended, so a default
    // repeated within `defaults` is added only once.
    QSet<QString> listed;
    listed.reserve(apps.size());
    for (const MonitoredApp& app : apps)
        listed.insert(app.bundleIdentifier);
    bool changed = false;
    for (const MonitoredApp& fallback : defaults) {
        if (listed.contains(fallback.bundleIdentifier))
            continue;
        // The new entry is built switched off, whatever the default's own setting.
        apps.append(MonitoredApp {
            fallback.bundleIdentifier, fallback.name, fallback.bundleIdentifier, false, fallback.category });
        listed.insert(fallback.bundleIdentifier);
        changed = true;
    }
    return changed;
}

namespace {

QSet<QString> bundleIDs(const QList<MonitoredApp>& apps, bool enabled)
{
    QSet<QString> ids;
    for (const MonitoredApp& app : apps) {
        if (app.isEnabled == enabled)
            ids.insert(app.bundleIdentifier);
    }
    return ids;
}

}

QSet<QString> enabledBundleIDs(const QList<MonitoredApp>& apps)
{
    return bundleIDs(apps, true);
}

QSet<QString> disabledBundleIDs(const QList<MonitoredApp>& apps)
{
    return bundleIDs(apps, false);
}

QString scanKey(const QList<MonitoredApp>& apps)
{
    QStringList ids;
    ids.reserve(apps.size());
    for (const MonitoredApp& app : apps)
        ids.append(app.bundleIdentifier);
    // Sorting makes the key independent of list order: [b, a] and [a, b] both give a, U+001F, b.
    std::sort(ids.begin(), ids.end());
    return ids.join(QChar(0x1F));
}

QList<MonitoredApp> sortedByName(QList<MonitoredApp> apps)
{
    // Compares with a collator for L10n's locale. The list taken by value is sorted and returned,
    // leaving the caller's list untouched.
    QCollator collator(L10n::locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(),
        [&](const MonitoredApp& a, const MonitoredApp& b) { return collator.compare(a.name, b.name) < 0; });
    return apps;
}

}
