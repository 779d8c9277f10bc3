#pragma once

#include "engines/CalibrationEngine.h"

class Clock;
class ModelContext;
class StoredSettings;

// Keeps the calibration in the settings row: recomputes it from the store at most once an hour
// (unless forced) and switches it off for good once the user picks a sensitivity preset by hand. The
// one engine that reads and writes the store itself; its saves go straight to the context and a
// failed one is ignored, since the values stay pending in the context for the next save.
class CalibrationService {
public:
    static constexpr double defaultReflectionWindow = 14 * 86400; // seconds
    static constexpr double defaultRefreshCooldown = 3600; // seconds

    // The clock must outlive the service.
    explicit CalibrationService(const Clock& clock, CalibrationEngine engine = {},
        double reflectionWindow = defaultReflectionWindow, double refreshCooldown = defaultRefreshCooldown);

    // The adjustment in force: zero with manual sensitivity; the stored one during the cooldown;
    // otherwise a fresh one, written into the settings row with the time of the calibration.
    CalibrationAdjustment currentAdjustment(StoredSettings& settings, ModelContext& context, bool force);
    static CalibrationAdjustment storedAdjustment(const StoredSettings& settings);
    void markSensitivityManual(StoredSettings& settings, ModelContext& context);
    // Reflections of the window and the prompt counters of the whole history; a failed fetch counts
    // as nothing found.
    CalibrationSamples fetchSamples(ModelContext& context) const;

    const CalibrationEngine& engine() const { return m_engine; }
    double reflectionWindow() const { return m_reflectionWindow; }
    double refreshCooldown() const { return m_refreshCooldown; }

private:
    const Clock& m_clock;
    CalibrationEngine m_engine;
    double m_reflectionWindow { defaultReflectionWindow };
    double m_refreshCooldown { defaultRefreshCooldown };
};
