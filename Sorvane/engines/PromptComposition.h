#pragma once

#include "model/PromptAppUsage.h"

#include <QString>
#include <optional>
#include <vector>

// What a recovery prompt says, before the evaluation step wraps it into a RecoveryPrompt.
struct PromptComposition {
    QString title;
    QString message;
    std::optional<QString> statLine;
    std::vector<PromptAppUsage> featuredApps;
    // "<rotation key>:<variant index>" of app-aware copy; none for the generic texts.
    std::optional<QString> copyKey;

    bool operator==(const PromptComposition&) const = default;
};
