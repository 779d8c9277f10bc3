#pragma once

#include "model/PromptAppUsage.h"
#include "model/RecoveryTriggerLevel.h"
#include "model/RecoveryType.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One break suggestion, fixed once composed. Identified by id. Construct with all fields in declaration
// order.
struct RecoveryPrompt {
    QUuid id;
    RecoveryTriggerLevel level { RecoveryTriggerLevel::light };
    QString title;
    QString message;
    RecoveryType recoveryType { RecoveryType::walk };
    double duration { 0 }; // planned length of the break, seconds
    QList<PromptAppUsage> featuredApps; // in display order; may be empty
    std::optional<QString> statLine; // an absent line differs from an empty one

    bool operator==(const RecoveryPrompt&) const = default;
};
