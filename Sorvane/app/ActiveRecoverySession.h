#pragma once

#include "model/RecoveryType.h"
#include "model/StretchRoutine.h"

#include <optional>

// A break that is running. The tick lowers `remaining` by one second at a time, never below 0.
struct ActiveRecoverySession {
    RecoveryType type { RecoveryType::walk };
    double remaining { 0 }; // seconds left
    double total { 0 }; // planned length, seconds
    std::optional<StretchRoutine> stretchRoutine; // stretch breaks only

    bool operator==(const ActiveRecoverySession&) const = default;
};
