#pragma once

#include "model/RawValueEnum.h"

// The kinds of break the program can suggest and guide.
enum class RecoveryType { walk, run, stretch, hydration, eyes, breathe };

template<> struct RawValueTraits<RecoveryType> {
    static constexpr std::string_view typeName = "RecoveryType";
    static constexpr bool listsAllCases = true;
    static constexpr bool codable = true;
    static constexpr std::array<RawValueEntry<RecoveryType, std::string_view>, 6> entries { {
        { RecoveryType::walk, "walk" },
        { RecoveryType::run, "run" },
        { RecoveryType::stretch, "stretch" },
        { RecoveryType::hydration, "hydration" },
        { RecoveryType::eyes, "eyes" },
        { RecoveryType::breathe, "breathe" },
    } };
};

inline size_t qHash(RecoveryType type, size_t seed = 0) noexcept
{
    return qHashRawValue(type, seed);
}

QString displayName(RecoveryType type);
// A fixed label such as "10 min"; it is not derived from any planned duration.
QString durationLabel(RecoveryType type);
