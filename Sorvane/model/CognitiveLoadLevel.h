#pragma once

#include "model/RawValueEnum.h"

// Band of a load score, in rising severity.
enum class CognitiveLoadLevel { fresh, focused, fatigued, overloaded };

template<> struct RawValueTraits<CognitiveLoadLevel> {
    static constexpr std::string_view typeName = "CognitiveLoadLevel";
    static constexpr bool listsAllCases = true;
    static constexpr bool codable = true;
    static constexpr std::array<RawValueEntry<CognitiveLoadLevel, std::string_view>, 4> entries { {
        { CognitiveLoadLevel::fresh, "fresh" },
        { CognitiveLoadLevel::focused, "focused" },
        { CognitiveLoadLevel::fatigued, "fatigued" },
        { CognitiveLoadLevel::overloaded, "overloaded" },
    } };
};

inline size_t qHash(CognitiveLoadLevel level, size_t seed = 0) noexcept
{
    return qHashRawValue(level, seed);
}

QString displayName(CognitiveLoadLevel level);
// The level's symbol on every screen that shows one: the tray icon, the Now tab and the About levels.
QString symbolName(CognitiveLoadLevel level);
