#pragma once

#include "model/RawValueEnum.h"

// The alert sound played with an urgent prompt. Which file plays for a case is the sound service's concern.
enum class CriticalAlertSound { clearBell, triTone, uiBeep, achievement, softMelody };

template<> struct RawValueTraits<CriticalAlertSound> {
    static constexpr std::string_view typeName = "CriticalAlertSound";
    static constexpr bool listsAllCases = true;
    static constexpr bool codable = true;
    static constexpr std::array<RawValueEntry<CriticalAlertSound, std::string_view>, 5> entries { {
        { CriticalAlertSound::clearBell, "clearBell" },
        { CriticalAlertSound::triTone, "triTone" },
        { CriticalAlertSound::uiBeep, "uiBeep" },
        { CriticalAlertSound::achievement, "achievement" },
        { CriticalAlertSound::softMelody, "softMelody" },
    } };
};

inline size_t qHash(CriticalAlertSound sound, size_t seed = 0) noexcept
{
    return qHashRawValue(sound, seed);
}

QString displayName(CriticalAlertSound sound);

// Reads a stored sound name and always yields a sound: a current code, else the successor of a name
// written by older versions, else clearBell. Matching is exact and case-sensitive. Stored rows are read
// through this and never rewritten.
CriticalAlertSound criticalAlertSoundFromStoredRawValue(QAnyStringView stored);
