#pragma once

#include "model/AppCategory.h"
#include "model/Date.h"
#include "persistence/PersistentModel.h"

#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

struct EntityDescriptor;

// One focus session, from the moment it turns active until it ends. While it runs, its duration
// and peak load are updated in place; `endedAt` stays empty until the end.
class StoredFocusSession final : public PersistentModel {
public:
    StoredFocusSession(QUuid id, Date startedAt, std::optional<Date> endedAt, QString appBundleIdentifier,
        QString appName, double durationSeconds, qint64 peakCognitiveLoad, AppCategory category);

    static const EntityDescriptor& entity();
    const EntityDescriptor& entityDescriptor() const override { return entity(); }

    QUuid id;
    Date startedAt;
    std::optional<Date> endedAt;
    QString appBundleIdentifier;
    QString appName;
    double durationSeconds { 0 };
    qint64 peakCognitiveLoad { 0 };
    QString categoryRawValue { QStringLiteral("deepWork") };

private:
    StoredFocusSession() = default;
};
