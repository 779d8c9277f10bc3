#pragma once

#include "model/RawValueEnum.h"

// Where the current focus session stands; only the focus-session machine moves it. Never encoded and
// never shown as text.
enum class FocusSessionState { inactive, warmingUp, active, idle, paused };

template<> struct RawValueTraits<FocusSessionState> {
    static constexpr std::string_view typeName = "FocusSessionState";
    static constexpr bool listsAllCases = false;
    static constexpr bool codable = false;
    static constexpr std::array<RawValueEntry<FocusSessionState, std::string_view>, 5> entries { {
        { FocusSessionState::inactive, "inactive" },
        { FocusSessionState::warmingUp, "warmingUp" },
        { FocusSessionState::active, "active" },
        { FocusSessionState::idle, "idle" },
        { FocusSessionState::paused, "paused" },
    } };
};

inline size_t qHash(FocusSessionState state, size_t seed = 0) noexcept
{
    return qHashRawValue(state, seed);
}
