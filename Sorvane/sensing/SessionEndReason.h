#pragma once

#include "model/RawValueEnum.h"
#include "model/RecoveryTriggerLevel.h"

#include <QString>

// Why a focus session ended. `automatic` is a valid value that the program itself never produces.
enum class SessionEndReason { automatic, manual, idleTimeout, excursion, lockOrSleep, userPaused };

template<> struct RawValueTraits<SessionEndReason> {
    static constexpr std::string_view typeName = "SessionEndReason";
    static constexpr bool listsAllCases = true;
    static constexpr bool codable = false;
    static constexpr std::array<RawValueEntry<SessionEndReason, std::string_view>, 6> entries { {
        { SessionEndReason::automatic, "automatic" },
        { SessionEndReason::manual, "manual" },
        { SessionEndReason::idleTimeout, "idleTimeout" },
        { SessionEndReason::excursion, "excursion" },
        { SessionEndReason::lockOrSleep, "lockOrSleep" },
        { SessionEndReason::userPaused, "userPaused" },
    } };
};

inline size_t qHash(SessionEndReason reason, size_t seed = 0) noexcept
{
    return qHashRawValue(reason, seed);
}

// Diagnostic lines of the session log category. Each returns at once when its level is disabled, so the
// per-tick debug line costs nothing in normal runs.
void logTriggerSkipped(const QString& reason, double effectiveMinutes);
void logSessionEnded(SessionEndReason reason, double durationSec);
void logInterruptOutcome(const QString& outcome, RecoveryTriggerLevel level);
