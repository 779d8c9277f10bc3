#include "engines/CalibrationService.h"

#include "model/Clock.h"
#include "model/ReflectionOutcome.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredReflection.h"
#include "persistence/StoredSettings.h"

#include <algorithm>
#include <climits>

namespace {

// Stored values come from this service, but the row is outside input all the same: keep the
// conversion to int defined.
int storedInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

}

CalibrationService::CalibrationService(
    const Clock& clock, CalibrationEngine engine, double reflectionWindow, double refreshCooldown)
    : m_clock(clock)
    , m_engine(engine)
    , m_reflectionWindow(reflectionWindow)
    , m_refreshCooldown(refreshCooldown)
{
}

CalibrationAdjustment CalibrationService::storedAdjustment(const StoredSettings& settings)
{
    return { storedInt(settings.calibrationThresholdOffset), storedInt(settings.calibrationTriggerDelayMinutes),
        settings.calibrationConfidence };
}

CalibrationAdjustment CalibrationService::currentAdjustment(StoredSettings& settings, ModelContext& context, bool force)
{
    if (settings.sensitivityIsManual)
        return CalibrationAdjustment::zero();

    const Date now = m_clock.now();
    // A calibration time in the future also counts as recent, so a clock set back does not recompute.
    if (!force && settings.lastCalibrationAt && now - *settings.lastCalibrationAt < m_refreshCooldown)
        return storedAdjustment(settings);

    const CalibrationAdjustment adjustment = m_engine.adjustment(fetchSamples(context));
    settings.calibrationThresholdOffset = adjustment.thresholdOffset;
    settings.calibrationTriggerDelayMinutes = adjustment.triggerDelayMinutes;
    settings.calibrationConfidence = adjustment.confidence;
    settings.lastCalibrationAt = now;
    // A failed save leaves the values pending in the context; the next save of the context keeps them.
    (void)context.save();
    return adjustment;
}

void CalibrationService::markSensitivityManual(StoredSettings& settings, ModelContext& context)
{
    settings.sensitivityIsManual = true;
    settings.calibrationThresholdOffset = 0;
    settings.calibrationTriggerDelayMinutes = 0;
    settings.calibrationConfidence = 0.0;
    (void)context.save();
}

CalibrationSamples CalibrationService::fetchSamples(ModelContext& context) const
{
    CalibrationSamples samples;

    const Date cutoff = m_clock.now() - m_reflectionWindow;
    FetchDescriptor<StoredReflection> recent;
    recent.conditions.push_back(
        FetchCondition::where("recordedAt", FetchCondition::Comparison::greaterOrEqual, cutoff));
    if (const auto reflections = context.fetch(recent)) {
        for (const auto& reflection : *reflections) {
            const std::optional<ReflectionOutcome> outcome
                = fromRawValue<ReflectionOutcome>(reflection->outcomeRawValue);
            if (outcome == ReflectionOutcome::better)
                ++samples.betterCount;
            else if (outcome == ReflectionOutcome::worse)
                ++samples.worseCount;
            else
                ++samples.sameCount; // "same" and any value this build does not know
        }
    }

    if (const auto metrics = context.fetch<StoredMetrics>(); metrics && !metrics->empty()) {
        const StoredMetrics& counters = *metrics->front();
        samples.promptsDelivered = counters.promptsDelivered;
        samples.promptsAccepted = counters.promptsAccepted;
        samples.promptsSnoozed = counters.promptsSnoozed;
        samples.promptsDismissed = counters.promptsDismissed;
    }
    return samples;
}
