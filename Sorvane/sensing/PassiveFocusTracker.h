#pragma once

#include "model/Date.h"

#include <optional>

// The passive time credited during the current break cycle, and the length of the current focus stretch.
struct PassiveFocusTracker {
    double accumulatedPassiveSeconds { 0 };

    // Seconds since the focus stretch began: at the focus anchor when it is not older than the last
    // break, else at the later of the session start and the last break. 0 without a session.
    double focusSeconds(
        std::optional<Date> sessionStartedAt, Date lastBreakAt, std::optional<Date> focusAnchorAt, Date now) const;

    friend bool operator==(const PassiveFocusTracker&, const PassiveFocusTracker&) = default;
};
