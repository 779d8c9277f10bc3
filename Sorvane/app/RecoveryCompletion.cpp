/*
 * Decides how much a finished break counts and what it earns. evaluateCompletion first settles
 * whole and skipped breaks, then applies the per-type credit rule. scorePoints turns that result
 * into recovery-score points.
 */
#include "app/RecoveryCompletion.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of the plan a break type needs, and a cap on the seconds that share may demand.
struct CreditRule {
    double minimumShare;
    double secondsCap;
};

CreditRule creditRule(RecoveryType type)
{
    switch (type) {
    case RecoveryType::walk:
        return { 0.40, 180 };
    case RecoveryType::run:
        return { 0.35, 300 };
    case RecoveryType::stretch:
        return { 0.50, 90 };
    case RecoveryType::hydration:
        return { 0.50, 45 };
    case RecoveryType::eyes:
        return { 0.80, 12 };
    case RecoveryType::breathe:
        return { 0.50, 60 };
    }
    // Reached only for a value outside the enumerators; a share of 1 leaves only the whole-break
    // test to credit it.
    return { 1.0, 0 };
}

constexpr double wholeThreshold = 0.999;
constexpr double skipThreshold = 0.15;

}

double defaultRecoveryDuration(RecoveryType type)
{
    switch (type) {
    case RecoveryType::walk:
        return 600;
    case RecoveryType::run:
        return 1500;
    case RecoveryType::stretch:
        return 180;
    case RecoveryType::hydration:
        return 60;
    case RecoveryType::eyes:
        return 20;
    case RecoveryType::breathe:
        return 120;
    }
    return 0;
}

RecoveryCompletion evaluateCompletion(RecoveryType type, double completed, double planned)
{
    double fraction = 0;
    double plan = planned;
    // With a plan of at most one second, the completed value is read as the fraction, and the plan
    // becomes 1 for the seconds check.
    if (planned <= 1) {
        if (completed < 0)
            return { 0, RecoveryCompletionOutcome::skipped };
        if (completed >= wholeThreshold)
            return { 1.0, RecoveryCompletionOutcome::complete };
        if (completed < skipThreshold)
            return { 0, RecoveryCompletionOutcome::skipped };
        fraction = completed;
        plan = 1;
    } else {
        fraction = std::min(std::max(completed, 0.0) / planned, 1.0);
        if (fraction >= wholeThreshold)
            return { 1.0, RecoveryCompletionOutcome::complete };
        if (fraction < skipThreshold)
            return { 0, RecoveryCompletionOutcome::skipped };
    }

    const CreditRule rule = creditRule(type);
    // A 600 s walk needs 40 % and min(240, 180) = 180 s. Stopping at 250 s gives 0.417, a credited
    // break; stopping at 200 s gives 0.333, a partial one.
    const double requiredSeconds = std::min(rule.minimumShare * plan, rule.secondsCap);
    if (fraction >= rule.minimumShare && completed >= requiredSeconds)
        return { fraction, RecoveryCompletionOutcome::complete };
    return { fraction, RecoveryCompletionOutcome::partial };
}

int scorePoints(double fraction, RecoveryCompletionOutcome outcome)
{
    // A fraction of 0.3 gives 2.4, rounded to 2; a partial break then earns 2 points and a
    // credited one 3.
    const int rounded = static_cast<int>(std::round(8.0 * fraction));
    switch (outcome) {
    case RecoveryCompletionOutcome::partial:
        return std::max(1, rounded);
    case RecoveryCompletionOutcome::complete:
        return std::max(3, rounded);
    case RecoveryCompletionOutcome::skipped:
        return 0;
    }
    return 0;
}
