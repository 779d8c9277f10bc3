#pragma once

#include "model/MonitoredApp.h"

#include <QList>
#include <QSet>
#include <QString>

// Operations on the user's list of work apps. The list keeps the user's order and never loses an entry;
// each change answers whether it changed anything, so the caller saves only real changes.
namespace MonitoredAppList {

// Flips `isEnabled` of the first entry whose id matches. False when none does.
bool toggle(QList<MonitoredApp>& apps, const QString& id);

// Appends the app unless one with the same bundle identifier is listed already (whatever its name or
// category). False when nothing was added.
bool add(QList<MonitoredApp>& apps, const MonitoredApp& app);

// Appends, switched off and in the order of `defaults`, every default whose bundle identifier the list
// lacks, so that defaults added in a later version appear on an existing list without turning on by
// themselves. False when the list already held them all.
bool mergeMissingDefaults(QList<MonitoredApp>& apps, const QList<MonitoredApp>& defaults);

QSet<QString> enabledBundleIDs(const QList<MonitoredApp>& apps);
QSet<QString> disabledBundleIDs(const QList<MonitoredApp>& apps);

// Identifies the set of apps an installed-app scan looked at: the bundle identifiers sorted and joined
// with U+001F.
QString scanKey(const QList<MonitoredApp>& apps);

// The apps sorted by name for display: localized, case-insensitive, equal names in list order.
QList<MonitoredApp> sortedByName(QList<MonitoredApp> apps);

}
