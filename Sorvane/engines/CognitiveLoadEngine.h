#pragma once

#include "engines/TimeOfDayBucket.h"
#include "model/CognitiveLoadLevel.h"
#include "model/CognitiveLoadSnapshot.h"
#include "model/RecoveryType.h"
#include "model/SensitivityPreset.h"

#include <optional>

// The figures one load evaluation looks at, gathered by the evaluation step every tick.
struct CognitiveLoadInput {
    double continuousFocusSeconds { 0 }; // the current focus stretch
    double dailyFocusSeconds { 0 }; // focus time today, the running session included
    double keyboardEventsPerMinute { 0 };
    double mouseEventsPerMinute { 0 };
    double meaningfulSwitchCount { 0 }; // app switches that left the work context in the last hour
    double minutesSinceBreak { 0 };
    int hour { 0 }; // local hour 0...23
};

// Highest score of fresh, focused and fatigued; above `fatigued` a score is overloaded.
struct LoadLevelBoundaries {
    int fresh { 0 };
    int focused { 0 };
    int fatigued { 0 };

    bool operator==(const LoadLevelBoundaries&) const = default;
};

// Turns activity figures into a score 0...100, a level and a recommended break. Stateless: the
// evaluation step passes the previous level and recommendation back in, so that a level does not
// flicker when the score hovers at a boundary.
class CognitiveLoadEngine {
public:
    struct Caps {
        static constexpr double focusStretch = 45;
        static constexpr double focusToday = 25;
        static constexpr double typing = 12;
        static constexpr double pointing = 8;
        static constexpr double switching = 10;
        static constexpr double sinceBreak = 20;
    };
    // A falling level holds until the score is this many points under the boundary below it.
    static constexpr int hysteresisPoints = 5;

    // `thresholdOffset` is the calibration offset plus the time-of-day band's threshold shift.
    CognitiveLoadSnapshot evaluate(const CognitiveLoadInput& input, SensitivityPreset sensitivity, int thresholdOffset,
        std::optional<CognitiveLoadLevel> previousLevel, std::optional<RecoveryType> previousRecommendation) const;

    // The six capped terms plus the hour's bias, before rounding.
    static double rawScore(const CognitiveLoadInput& input);
    // The raw total limited to 0...100 and rounded half away from zero.
    static int score(const CognitiveLoadInput& input);
    static LoadLevelBoundaries boundaries(SensitivityPreset sensitivity, int thresholdOffset);
    static CognitiveLoadLevel level(int score, const LoadLevelBoundaries& boundaries);
    // The computed level, kept at the previous one while a falling score stays near its boundary.
    static CognitiveLoadLevel levelWithHysteresis(
        int score, const LoadLevelBoundaries& boundaries, std::optional<CognitiveLoadLevel> previousLevel);
    static std::optional<RecoveryType> recommendedRecovery(CognitiveLoadLevel level, double continuousFocusSeconds,
        SensitivityPreset sensitivity, std::optional<RecoveryType> previousRecommendation);

    static TimeOfDayAdjustment timeOfDayAdjustment(int hour) { return adjustment(timeOfDayBucket(hour)); }
};
