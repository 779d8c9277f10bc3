/*
 * Gives gtest readable printouts for recovery outcomes, active recovery sessions, tooltip states
 * and pause states. gtest finds each PrintTo by argument-dependent lookup in the namespace of its
 * type, so the pause-state overload has to sit inside MonitoringPausePersistence.
 */
#pragma once

#include "app/ActiveRecoverySession.h"
#include "app/MenuBarTooltipState.h"
#include "app/RecoveryCompletion.h"
#include "services/MonitoringPausePersistence.h"
#include "support/DomainPrinters.h"

#include <ostream>

// Readable gtest output for the application core's values, found by argument-dependent lookup.

inline void PrintTo(RecoveryCompletionOutcome outcome, std::ostream* os)
{
    // Every enumerator returns after printing; a value outside these three prints nothing.
    switch (outcome) {
    case RecoveryCompletionOutcome::partial:
        *os << "partial";
        return;
    case RecoveryCompletionOutcome::complete:
        *os << "complete";
        return;
    case RecoveryCompletionOutcome::skipped:
        *os << "skipped";
        return;
    }
}

// Optional members print as "none" when empty, so a missing routine or pause end stays visible in
// a failure message.
inline void PrintTo(const ActiveRecoverySession& session, std::ostream* os)
{
    *os << "ActiveRecoverySession{" << rawValue(session.type).toStdString() << ", remaining " << session.remaining
        << ", total " << session.total << ", routine "
        << (session.stretchRoutine ? rawValue(*session.stretchRoutine).toStdString() : std::string("none")) << '}';
}

inline void PrintTo(const MenuBarTooltipState& state, std::ostream* os)
{
    *os << "MenuBarTooltipState{" << state.text().toStdString() << '}';
}

namespace MonitoringPausePersistence {

inline void PrintTo(const State& state, std::ostream* os)
{
    *os << "{active " << state.isActive << ", until "
        << (state.pausedUntil ? state.pausedUntil->iso8601Utc().toStdString() : std::string("none")) << '}';
}

}
