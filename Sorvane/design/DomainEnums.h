#pragma once

// The design kit colours and animates by the domain's load levels and recovery types but needs
// nothing of them beyond their declaration order (fresh, focused, fatigued, overloaded; walk, run,
// stretch, hydration, eyes, breathe), which the model keeps as the enumerators' values 0, 1, 2...
// FIXME: include the model's headers here once they exist, and static_assert the order.
enum class CognitiveLoadLevel;
enum class RecoveryType;

inline constexpr int cognitiveLoadLevelCount = 4;
inline constexpr int recoveryTypeCount = 6;

// Position of the case in declaration order (the level index L of the awareness ring).
inline constexpr int levelIndex(CognitiveLoadLevel level)
{
    return static_cast<int>(level);
}
inline constexpr int typeIndex(RecoveryType type)
{
    return static_cast<int>(type);
}
