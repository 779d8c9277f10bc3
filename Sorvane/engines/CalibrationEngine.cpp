/*
 * Turns prompt and reflection counts into a shift of the load thresholds and of the trigger delay.
 * Prompt behaviour and reflections are judged separately and their shifts are added. The
 * confidence is the larger of the two evidence levels.
 */
#include "engines/CalibrationEngine.h"

#include <algorithm>

namespace {

// numerator / denominator >= percent / 100, for a positive denominator.
bool shareAtLeast(qint64 numerator, qint64 denominator, qint64 percent)
{
    return numerator * 100 >= percent * denominator;
}

bool shareAtMost(qint64 numerator, qint64 denominator, qint64 percent)
{
    return numerator * 100 <= percent * denominator;
}

}

CalibrationAdjustment CalibrationEngine::adjustment(const CalibrationSamples& samples) const
{
    const qint64 delivered = samples.promptsDelivered;
    const qint64 reflections = samples.betterCount + samples.sameCount + samples.worseCount;
    // The > 0 checks keep every denominator positive even when a minimum is configured as 0.
    const bool enoughPrompts = delivered >= minPromptSamples && delivered > 0;
    const bool enoughReflections = reflections >= minReflectionSamples && reflections > 0;
    if (!enoughPrompts && !enoughReflections)
        return CalibrationAdjustment::zero();

    int offset = 0;
    int delay = 0;

    if (enoughPrompts) {
        const qint64 putOff = samples.promptsSnoozed + samples.promptsDismissed;
        // Example: 11 of 20 put off is exactly 55 % (1100 ≥ 1100), so it gives +8 and +12.
        if (shareAtLeast(putOff, delivered, 55)) {
            offset += 8;
            delay += 12;
        } else if (shareAtLeast(putOff, delivered, 35)) {
            offset += 4;
            delay += 6;
        } else if (shareAtMost(putOff, delivered, 15) && samples.promptsAccepted >= 3) {
            offset -= 2;
            delay -= 3;
        }
    }

    // This shift adds to the prompt one. With 12 of 20 put off (+8, +12) and 5 of 10 worse (−5,
    // −8), the result is +3 and +4.
    if (enoughReflections) {
        if (shareAtLeast(samples.worseCount, reflections, 45)) {
            offset -= 5;
            delay -= 8;
        } else if (shareAtLeast(samples.betterCount, reflections, 60)
            && shareAtMost(samples.worseCount, reflections, 20)) {
            offset += 2;
            delay += 3;
        }
    }

    // Confidence is full at 20 prompts or 10 reflections; 10 prompts and 5 reflections each give
    // 0.5.
    const double promptConfidence = std::min(double(delivered) / 20, 1.0);
    const double reflectionConfidence = std::min(double(reflections) / 10, 1.0);
    return { offset, delay, std::max(promptConfidence, reflectionConfidence) };
}
