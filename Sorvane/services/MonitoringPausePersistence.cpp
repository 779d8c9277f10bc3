/*
 * Reads and writes the monitoring pause in the user defaults, with overloads that use the standard
 * defaults.
 */
#include "services/MonitoringPausePersistence.h"

#include "model/UserDefaults.h"

namespace MonitoringPausePersistence {

State load(const UserDefaults& defaults)
{
    // A missing active key reads as not paused.
    return State { defaults.boolValue(activeKey).value_or(false), defaults.dateValue(untilKey) };
}

State load()
{
    return load(UserDefaults::standard());
}

void save(UserDefaults& defaults, bool isActive, std::optional<Date> pausedUntil)
{
    defaults.setBool(activeKey, isActive);
    // Without an end date the key is removed rather than left stale, so load() then reads none.
    if (pausedUntil)
        defaults.setDate(untilKey, *pausedUntil);
    else
        defaults.remove(untilKey);
}

void save(bool isActive, std::optional<Date> pausedUntil)
{
    save(UserDefaults::standard(), isActive, pausedUntil);
}

}
