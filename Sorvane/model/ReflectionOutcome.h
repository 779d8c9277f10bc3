/*
 * Declares the three reflection outcomes and registers them with the raw-value pattern, so they
 * list their cases, encode to JSON as their code and hash by it.
 */
#pragma once

#include "model/RawValueEnum.h"

// How the user feels after a break.
enum class ReflectionOutcome { better, same, worse };

// The entries must stay in declaration order with distinct codes, or isWellFormed fails at compile
// time.
template<> struct RawValueTraits<ReflectionOutcome> {
    static constexpr std::string_view typeName = "ReflectionOutcome";
    static constexpr bool listsAllCases = true;
    static constexpr bool codable = true;
    static constexpr std::array<RawValueEntry<ReflectionOutcome, std::string_view>, 3> entries { {
        { ReflectionOutcome::better, "better" },
        { ReflectionOutcome::same, "same" },
        { ReflectionOutcome::worse, "worse" },
    } };
};

inline size_t qHash(ReflectionOutcome outcome, size_t seed = 0) noexcept
{
    return qHashRawValue(outcome, seed);
}

QString displayName(ReflectionOutcome outcome);
