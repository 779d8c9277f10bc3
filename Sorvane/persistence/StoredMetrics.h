#pragma once

#include "model/Date.h"
#include "persistence/PersistentModel.h"

#include <QString>

struct EntityDescriptor;

// The break cycle's usage counters, in a single row with the id "metrics". They only ever grow.
class StoredMetrics final : public PersistentModel {
public:
    StoredMetrics(QString id, qint64 promptsDelivered, qint64 promptsAccepted, qint64 promptsSnoozed,
        qint64 promptsDismissed, qint64 recoveriesCompleted, Date lastUpdatedAt);

    static const EntityDescriptor& entity();
    const EntityDescriptor& entityDescriptor() const override { return entity(); }

    QString id;
    qint64 promptsDelivered { 0 };
    qint64 promptsAccepted { 0 };
    qint64 promptsSnoozed { 0 };
    qint64 promptsDismissed { 0 };
    qint64 recoveriesCompleted { 0 };
    Date lastUpdatedAt;

private:
    StoredMetrics() = default;
};
