#pragma once

#include "model/RawValueEnum.h"

// The kind of work a monitored app stands for. Deliberately has no list of all cases.
enum class AppCategory { deepWork, communication, meeting, design };

template<> struct RawValueTraits<AppCategory> {
    static constexpr std::string_view typeName = "AppCategory";
    static constexpr bool listsAllCases = false;
    static constexpr bool codable = true;
    static constexpr std::array<RawValueEntry<AppCategory, std::string_view>, 4> entries { {
        { AppCategory::deepWork, "deepWork" },
        { AppCategory::communication, "communication" },
        { AppCategory::meeting, "meeting" },
        { AppCategory::design, "design" },
    } };
};

inline size_t qHash(AppCategory category, size_t seed = 0) noexcept
{
    return qHashRawValue(category, seed);
}

// The words put before an app name when a session is described, such as "Deep focus in".
QString sessionVerb(AppCategory category);
