#pragma once

#include <QtGlobal>

// A learned shift of the break rhythm: prompts the user keeps putting off move later and need a higher
// load; breaks after which the user mostly feels worse move earlier.
struct CalibrationAdjustment {
    int thresholdOffset { 0 }; // points added to every load-level boundary
    int triggerDelayMinutes { 0 }; // subtracted, times 60 s, from the effective focus time; negative is earlier
    double confidence { 0.0 }; // 0...1, how much evidence the adjustment rests on

    static constexpr CalibrationAdjustment zero() { return {}; }
    bool operator==(const CalibrationAdjustment&) const = default;
};

// The evidence: the prompt counters of the whole history and the reflections of a recent window.
struct CalibrationSamples {
    qint64 promptsDelivered { 0 };
    qint64 promptsAccepted { 0 };
    qint64 promptsSnoozed { 0 };
    qint64 promptsDismissed { 0 };
    qint64 betterCount { 0 };
    qint64 sameCount { 0 };
    qint64 worseCount { 0 };

    bool operator==(const CalibrationSamples&) const = default;
};

// Counts in, adjustment out. The share thresholds are compared by cross-multiplying whole numbers, so a
// share of exactly 0.55 or 0.45 lands on the side the table puts it, whatever the counts.
struct CalibrationEngine {
    qint64 minPromptSamples { 6 };
    qint64 minReflectionSamples { 3 };

    CalibrationAdjustment adjustment(const CalibrationSamples& samples) const;
};
