/*
 * Supplies each sensitivity preset's localized name, subtitle and longer detail, and the factor
 * that lengthens or shortens base durations. scaledMinutes applies that factor to a whole-minute
 * count.
 */
#include "model/SensitivityPreset.h"

#include "model/L10n.h"

#include <algorithm>
#include <climits>
#include <cmath>

QString displayName(SensitivityPreset preset)
{
    switch (preset) {
    case SensitivityPreset::gentle:
        return L10n::text("sensitivity_preset.gentle", "Gentle");
    case SensitivityPreset::balanced:
        return L10n::text("sensitivity_preset.balanced", "Balanced");
    case SensitivityPreset::strict:
        return L10n::text("sensitivity_preset.strict", "Strict");
    }
    // Reached only for a value that is no declared case; each text function then returns an empty
    // string.
    return {};
}

QString subtitle(SensitivityPreset preset)
{
    switch (preset) {
    case SensitivityPreset::gentle:
        return L10n::text("sensitivity_preset.gentle.subtitle", "Trust me, nudge me less");
    case SensitivityPreset::balanced:
        return L10n::text("sensitivity_preset.balanced.subtitle", "Default rhythm");
    case SensitivityPreset::strict:
        return L10n::text("sensitivity_preset.strict.subtitle", "Catch fatigue early");
    }
    return {};
}

QString detail(SensitivityPreset preset)
{
    switch (preset) {
    case SensitivityPreset::gentle:
        return L10n::text("sensitivity_preset.gentle.detail",
            "More runway before we nudge you \u2014 Fatigued and Overloaded show up only after longer stretches "
            "of focus.");
    case SensitivityPreset::balanced:
        return L10n::text("sensitivity_preset.balanced.detail",
            "Default rhythm \u2014 we suggest a break once sustained focus starts to drain you.");
    case SensitivityPreset::strict:
        return L10n::text("sensitivity_preset.strict.detail",
            "We flag fatigue early \u2014 recovery prompts arrive while you still have energy left to bounce "
            "back.");
    }
    return {};
}

double durationScale(SensitivityPreset preset)
{
    switch (preset) {
    case SensitivityPreset::gentle:
        return 1.2;
    case SensitivityPreset::balanced:
        return 1.0;
    case SensitivityPreset::strict:
        return 0.85;
    }
    // An undeclared value scales by 1.0, as balanced does.
    return 1.0;
}

// Works in double, so a large count times 1.2 cannot overflow int before the clamp.
int scaledMinutes(SensitivityPreset preset, int minutes)
{
    // For example, 25 minutes under strict is 21.25 and rounds to 21, and 10 under gentle is 12. A
    // count of 0 or below stays at 0 or below, and the clamp raises it to 1.
    const double scaled = std::round(double(minutes) * durationScale(preset));
    // Clamped before the conversion: a double outside int's range would make the cast undefined.
    return int(std::clamp(scaled, 1.0, double(INT_MAX)));
}
