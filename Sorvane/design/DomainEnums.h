#pragma once

#include "model/CognitiveLoadLevel.h"
#include "model/RecoveryType.h"

// Palette tables and the ring's pulse are indexed by declaration order.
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

static_assert(levelIndex(CognitiveLoadLevel::fresh) == 0 && levelIndex(CognitiveLoadLevel::overloaded) == 3);
static_assert(typeIndex(RecoveryType::walk) == 0 && typeIndex(RecoveryType::breathe) == 5);
