#pragma once

#include "model/RecoveryType.h"

// How much of a break that ended counts.
enum class RecoveryCompletionOutcome {
    partial, // at least 15 % done, but below the type's minimum
    complete, // credited: the break counts as taken
    skipped, // less than 15 % done
};

struct RecoveryCompletion {
    double fraction { 0 }; // 0...1
    RecoveryCompletionOutcome outcome { RecoveryCompletionOutcome::skipped };

    bool operator==(const RecoveryCompletion&) const = default;
};

// The planned length of a break started without one: walk 600 s, run 1500, stretch 180, hydration 60,
// eyes 20, breathe 120.
double defaultRecoveryDuration(RecoveryType type);

// The credit of a break ended after `completed` of `planned` seconds. A break is credited when it is
// practically whole (99.9 %), or when it reaches both its type's minimum share and, in seconds, the
// smaller of that share of the plan and the type's cap. With a plan of one second or less the completed
// seconds themselves stand for the fraction.
RecoveryCompletion evaluateCompletion(RecoveryType type, double completed, double planned);

// Recovery-score points: 8 x fraction rounded half away from zero; at least 1 for a partial break, at
// least 3 for a credited one, none for a skipped one.
int scorePoints(double fraction, RecoveryCompletionOutcome outcome);
