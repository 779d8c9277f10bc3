/*
 * Declares the stored reflection row, keeping recovery type and outcome as raw strings;
 * entityDescriptor() forwards to the static entity() descriptor, and the private default
 * constructor keeps no-argument construction inside the class.
 */
#pragma once

#include "model/Date.h"
#include "model/RecoveryType.h"
#include "model/ReflectionOutcome.h"
#include "persistence/PersistentModel.h"

#include <QString>
#include <QUuid>

struct EntityDescriptor;

// One answer to the after-break question of how the user feels.
class StoredReflection final : public PersistentModel {
public:
    StoredReflection(QUuid id, Date recordedAt, RecoveryType recoveryType, ReflectionOutcome outcome);

    static const EntityDescriptor& entity();
    const EntityDescriptor& entityDescriptor() const override { return entity(); }

    QUuid id;
    Date recordedAt;
    QString recoveryTypeRawValue;
    QString outcomeRawValue;

private:
    StoredReflection() = default;
};
