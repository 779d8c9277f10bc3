#pragma once

#include "model/Date.h"

#include <optional>

class UserDefaults;

// Keeps a monitoring pause across a quit and relaunch, in two user-defaults keys.
namespace MonitoringPausePersistence {

inline constexpr const char* activeKey = "com.sorvane.monitoringPauseActive";
inline constexpr const char* untilKey = "com.sorvane.monitoringPauseUntil";

struct State {
    bool isActive { false };
    std::optional<Date> pausedUntil; // none for an open-ended pause or no pause

    bool operator==(const State&) const = default;
};

// A missing flag reads as no pause; a value under the date key that is not a date reads as none.
State load(const UserDefaults& defaults);
State load();
// Removes the date key when there is no end time.
void save(UserDefaults& defaults, bool isActive, std::optional<Date> pausedUntil);
void save(bool isActive, std::optional<Date> pausedUntil);

}
