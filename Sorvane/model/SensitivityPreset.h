#pragma once

#include "model/RawValueEnum.h"

// How early the program calls for a break. The declaration order is the index order of the duration
// scales below and of the settings picker.
enum class SensitivityPreset { gentle, balanced, strict };

template<> struct RawValueTraits<SensitivityPreset> {
    static constexpr std::string_view typeName = "SensitivityPreset";
    static constexpr bool listsAllCases = true;
    static constexpr bool codable = true;
    static constexpr std::array<RawValueEntry<SensitivityPreset, std::string_view>, 3> entries { {
        { SensitivityPreset::gentle, "gentle" },
        { SensitivityPreset::balanced, "balanced" },
        { SensitivityPreset::strict, "strict" },
    } };
};

inline size_t qHash(SensitivityPreset preset, size_t seed = 0) noexcept
{
    return qHashRawValue(preset, seed);
}

QString displayName(SensitivityPreset preset);
QString subtitle(SensitivityPreset preset);
QString detail(SensitivityPreset preset);

// Factor applied to base durations: 1.2 (gentle), 1.0 (balanced), 0.85 (strict).
double durationScale(SensitivityPreset preset);

// The minutes times the preset's scale, rounded half away from zero, never below 1.
int scaledMinutes(SensitivityPreset preset, int minutes);
