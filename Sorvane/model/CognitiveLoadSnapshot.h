#pragma once

#include "model/CognitiveLoadLevel.h"
#include "model/RecoveryType.h"

#include <QString>
#include <optional>

// The result of one load evaluation. Construct with all fields in declaration order.
struct CognitiveLoadSnapshot {
    int score { 0 }; // 0...100
    CognitiveLoadLevel level { CognitiveLoadLevel::fresh };
    std::optional<RecoveryType> recommendedRecovery;
    QString message;

    bool operator==(const CognitiveLoadSnapshot&) const = default;
};
