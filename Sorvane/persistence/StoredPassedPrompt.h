#pragma once

#include "model/Date.h"
#include "model/RecoveryTriggerLevel.h"
#include "persistence/PersistentModel.h"

#include <QUuid>

struct EntityDescriptor;

// One recovery prompt the user passed on. The level is kept as its 1-based raw value.
class StoredPassedPrompt final : public PersistentModel {
public:
    StoredPassedPrompt(QUuid id, Date occurredAt, RecoveryTriggerLevel level);

    static const EntityDescriptor& entity();
    const EntityDescriptor& entityDescriptor() const override { return entity(); }

    QUuid id;
    Date occurredAt;
    qint64 levelRawValue { 0 };

private:
    StoredPassedPrompt() = default;
};
