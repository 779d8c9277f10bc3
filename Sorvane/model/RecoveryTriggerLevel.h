#pragma once

#include "model/RawValueEnum.h"

// Urgency of a recovery prompt, rising. The codes start at 1, so the enumerators carry them too: casting
// a level to int gives its code, never a zero-based position. Never encoded, so it has no JSON form.
enum class RecoveryTriggerLevel { light = 1, recommended = 2, highPriority = 3, immersive = 4 };

template<> struct RawValueTraits<RecoveryTriggerLevel> {
    static constexpr std::string_view typeName = "RecoveryTriggerLevel";
    static constexpr bool listsAllCases = true;
    static constexpr bool codable = false;
    static constexpr std::array<RawValueEntry<RecoveryTriggerLevel, int>, 4> entries { {
        { RecoveryTriggerLevel::light, 1 },
        { RecoveryTriggerLevel::recommended, 2 },
        { RecoveryTriggerLevel::highPriority, 3 },
        { RecoveryTriggerLevel::immersive, 4 },
    } };
};

inline size_t qHash(RecoveryTriggerLevel level, size_t seed = 0) noexcept
{
    return qHashRawValue(level, seed);
}
