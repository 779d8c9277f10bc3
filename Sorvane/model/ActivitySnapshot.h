#pragma once

#include "model/Date.h"

#include <QString>
#include <optional>

// One sample of the user's activity, filled in by the activity monitor. Deliberately not comparable:
// consumers look at the fields they need.
struct ActivitySnapshot {
    std::optional<QString> foregroundBundleID; // canonical identifier of the frontmost app
    std::optional<QString> foregroundAppName;
    bool isUserActive { false };
    bool isPassivelyPresent { false }; // present without input (reading, watching)
    bool isScreenLocked { false };
    bool isSystemSleeping { false };
    double keyboardEventsPerMinute { 0 };
    double mouseEventsPerMinute { 0 }; // clicks and scroll events
    int appSwitchCountLastHour { 0 };
    Date lastUserInputAt;
    Date lastActivityAt;
    bool hasRecentInput { false };
    std::optional<double> workAppForegroundDuration; // seconds a work app has been frontmost
};
