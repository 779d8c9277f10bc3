/*
 * Filters the desktop's per-window application list down to the entries the picker offers, then
 * sorts them by name.
 */
#include "settings/RunningAppList.h"

#include "sensing/BundleIdentifier.h"

#include <QSet>
#include <algorithm>

namespace RunningAppList {

QList<RunningApplicationInfo> pickable(const QList<RunningApplicationInfo>& running)
{
    QList<RunningApplicationInfo> result;
    QSet<QString> seen;
    for (const RunningApplicationInfo& app : running) {
        // An entry that is not regular, or has no name or an empty one, is dropped before its
        // identifier is looked at.
        if (!app.regular || !app.localizedName || app.localizedName->isEmpty())
            continue;
        const std::optional<QString> id = BundleIdentifier::accepted(app.bundleIdentifier);
        // Duplicates are keyed on the identifier that accepted returns, so later windows of the
        // same application are skipped.
        if (!id || seen.contains(*id))
            continue;
        seen.insert(*id);
        result.append(app);
    }
    // stable_sort keeps the input order among equal names.
    std::stable_sort(
        result.begin(), result.end(), [](const RunningApplicationInfo& a, const RunningApplicationInfo& b) {
            return QString::compare(*a.localizedName, *b.localizedName, Qt::CaseSensitive) < 0;
        });
    return result;
}

}
