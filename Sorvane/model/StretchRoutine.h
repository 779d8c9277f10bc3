#pragma once

#include "model/RawValueEnum.h"

#include <functional>

// The guided stretch sequences; each has exactly three steps.
enum class StretchRoutine { shouldersNeck, upperBodyReach, hipsBack, deskWristsChest, sideBody, standingReset };

template<> struct RawValueTraits<StretchRoutine> {
    static constexpr std::string_view typeName = "StretchRoutine";
    static constexpr bool listsAllCases = true;
    static constexpr bool codable = true;
    static constexpr std::array<RawValueEntry<StretchRoutine, std::string_view>, 6> entries { {
        { StretchRoutine::shouldersNeck, "shouldersNeck" },
        { StretchRoutine::upperBodyReach, "upperBodyReach" },
        { StretchRoutine::hipsBack, "hipsBack" },
        { StretchRoutine::deskWristsChest, "deskWristsChest" },
        { StretchRoutine::sideBody, "sideBody" },
        { StretchRoutine::standingReset, "standingReset" },
    } };
};

inline size_t qHash(StretchRoutine routine, size_t seed = 0) noexcept
{
    return qHashRawValue(routine, seed);
}

QString displayName(StretchRoutine routine);
// Step 1, 2 and 3, in order.
std::array<QString, 3> steps(StretchRoutine routine);

// Returns an index drawn uniformly from [0, count); count is at least 1.
using RandomIndexSource = std::function<std::size_t(std::size_t count)>;

// The default source: the system generator, without modulo bias.
std::size_t systemRandomIndex(std::size_t count);

// A routine other than the one named by excludingRawValue (the one used last time), drawn uniformly. A
// name that matches no routine excludes nothing. Tests pass their own index source.
StretchRoutine randomStretchRoutine(std::optional<QAnyStringView> excludingRawValue = std::nullopt,
    const RandomIndexSource& randomIndex = systemRandomIndex);
