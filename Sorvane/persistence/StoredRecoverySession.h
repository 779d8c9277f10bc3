#pragma once

#include "model/Date.h"
#include "model/RecoveryType.h"
#include "persistence/PersistentModel.h"

#include <QString>
#include <QUuid>
#include <optional>

struct EntityDescriptor;

// One recovery break, written once when it ends, whether it ran its full length or not. Its
// `startedAt` is the time stamp by which history windows and pruning select it.
class StoredRecoverySession final : public PersistentModel {
public:
    StoredRecoverySession(QUuid id, Date startedAt, std::optional<Date> endedAt, RecoveryType type,
        double plannedDurationSeconds, double completedDurationSeconds, bool wasCompleted);

    static const EntityDescriptor& entity();
    const EntityDescriptor& entityDescriptor() const override { return entity(); }

    QUuid id;
    Date startedAt;
    std::optional<Date> endedAt;
    QString typeRawValue;
    double plannedDurationSeconds { 0 };
    double completedDurationSeconds { 0 };
    bool wasCompleted { false };

private:
    StoredRecoverySession() = default;
};
