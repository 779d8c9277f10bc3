/*
 * Scores cognitive load from activity inputs and maps the score to a level and a recovery
 * suggestion. evaluate() runs the chain: score() clamps and rounds rawScore(), and boundaries()
 * places the level limits for the sensitivity and the calibration offset. levelWithHysteresis()
 * turns the score into a level, and recommendedRecovery() picks a break from that level. The
 * caller supplies the previous level and the previous recommendation on each call.
 */
#include "engines/CognitiveLoadEngine.h"

#include <algorithm>
#include <cmath>

namespace {

int sensitivityIndex(SensitivityPreset sensitivity)
{
    switch (sensitivity) {
    case SensitivityPreset::gentle:
        return 0;
    case SensitivityPreset::balanced:
        return 1;
    case SensitivityPreset::strict:
        return 2;
    }
    // An unlisted preset is treated as balanced.
    return 1;
}

double capped(double term, double cap)
{
    return std::min(term, cap);
}

}

double CognitiveLoadEngine::rawScore(const CognitiveLoadInput& input)
{
    // Each term is capped on its own before summing, so no single signal can pass its cap.
    // Example: 40 minutes of continuous focus give 22 points before the cap, and 60 minutes since
    // a break give (60 − 30) / 6 = 5.
    const double focusStretch = capped(input.continuousFocusSeconds / 60 * 0.55, Caps::focusStretch);
    const double focusToday = capped(input.dailyFocusSeconds / 3600 * 12, Caps::focusToday);
    const double typing = capped(input.keyboardEventsPerMinute * 6, Caps::typing);
    const double pointing = capped(input.mouseEventsPerMinute * 4, Caps::pointing);
    const double switching = capped(input.meaningfulSwitchCount * 3, Caps::switching);
    const double sinceBreak = capped(std::max((input.minutesSinceBreak - 30) / 6, 0.0), Caps::sinceBreak);
    const double total = focusStretch + focusToday + typing + pointing + switching + sinceBreak;
    return total + timeOfDayAdjustment(input.hour).scoreBias;
}

int CognitiveLoadEngine::score(const CognitiveLoadInput& input)
{
    const double raw = rawScore(input);
    // Written so that a NaN total (from a NaN input) also gives 0 instead of an undefined conversion.
    if (!(raw > 0))
        return 0;
    return int(std::round(std::min(raw, 100.0)));
}

LoadLevelBoundaries CognitiveLoadEngine::boundaries(SensitivityPreset sensitivity, int thresholdOffset)
{
    static constexpr int focusedBoundary[] = { 78, 70, 60 };
    const int s = sensitivityIndex(sensitivity);
    // These are the upper limits of fresh, focused and fatigued, lowered by stricter presets.
    // Gentle gives 50/78/92, balanced 40/70/85 and strict 30/60/78, all then shifted by the
    // offset.
    return { 50 - 10 * s + thresholdOffset, focusedBoundary[s] + thresholdOffset, 92 - 7 * s + thresholdOffset };
}

CognitiveLoadLevel CognitiveLoadEngine::level(int score, const LoadLevelBoundaries& boundaries)
{
    // Each boundary is inclusive: a score equal to it still belongs to the lower level.
    if (score <= boundaries.fresh)
        return CognitiveLoadLevel::fresh;
    if (score <= boundaries.focused)
        return CognitiveLoadLevel::focused;
    if (score <= boundaries.fatigued)
        return CognitiveLoadLevel::fatigued;
    return CognitiveLoadLevel::overloaded;
}

CognitiveLoadLevel CognitiveLoadEngine::levelWithHysteresis(
    int score, const LoadLevelBoundaries& boundaries, std::optional<CognitiveLoadLevel> previousLevel)
{
    const CognitiveLoadLevel computed = level(score, boundaries);
    // A rise takes effect at once; only a drop is held back.
    if (!previousLevel || computed >= *previousLevel)
        return computed;
    int boundaryBelow = 0;
    switch (*previousLevel) {
    case CognitiveLoadLevel::fresh:
        return computed;
    case CognitiveLoadLevel::focused:
        boundaryBelow = boundaries.fresh;
        break;
    case CognitiveLoadLevel::fatigued:
        boundaryBelow = boundaries.focused;
        break;
    case CognitiveLoadLevel::overloaded:
        boundaryBelow = boundaries.fatigued;
        break;
    }
    // A drop waits until the score falls to the previous level's lower boundary minus
    // hysteresisPoints. Example, balanced and previously fatigued: a score of 69 stays fatigued
    // while 69 > 70 − hysteresisPoints.
    return score > boundaryBelow - hysteresisPoints ? *previousLevel : computed;
}

std::optional<RecoveryType> CognitiveLoadEngine::recommendedRecovery(CognitiveLoadLevel level,
    double continuousFocusSeconds, SensitivityPreset sensitivity, std::optional<RecoveryType> previousRecommendation)
{
    switch (level) {
    case CognitiveLoadLevel::fatigued:
    case CognitiveLoadLevel::overloaded:
        return RecoveryType::walk;
    case CognitiveLoadLevel::fresh:
        return std::nullopt;
    case CognitiveLoadLevel::focused:
        break;
    }
    // Only the focused level depends on time; its thresholds come from scaledMinutes for the
    // sensitivity.
    const double focusMinutes = continuousFocusSeconds / 60;
    if (focusMinutes >= scaledMinutes(sensitivity, 45))
        return RecoveryType::stretch;
    // Once suggested, a stretch stays suggested a little below its starting point.
    if (previousRecommendation == RecoveryType::stretch && focusMinutes >= scaledMinutes(sensitivity, 40))
        return RecoveryType::stretch;
    return std::nullopt;
}

CognitiveLoadSnapshot CognitiveLoadEngine::evaluate(const CognitiveLoadInput& input, SensitivityPreset sensitivity,
    int thresholdOffset, std::optional<CognitiveLoadLevel> previousLevel,
    std::optional<RecoveryType> previousRecommendation) const
{
    const int loadScore = score(input);
    const CognitiveLoadLevel loadLevel
        = levelWithHysteresis(loadScore, boundaries(sensitivity, thresholdOffset), previousLevel);
    return CognitiveLoadSnapshot { loadScore, loadLevel,
        recommendedRecovery(loadLevel, input.continuousFocusSeconds, sensitivity, previousRecommendation),
        displayName(loadLevel) };
}
