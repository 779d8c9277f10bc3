#pragma once

#include "model/Date.h"
#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct EntityDescriptor;

// The user's settings and the calibration results, in a single row with the id "default".
class StoredSettings final : public PersistentModel {
public:
    static const EntityDescriptor& entity();
    const EntityDescriptor& entityDescriptor() const override { return entity(); }

    QString id;
    QString personalityRawValue;
    QByteArray monitoredAppsData;
    QStringList enabledBundleIdentifiers;
    QString sensitivityPresetRawValue { QStringLiteral("balanced") };
    qint64 calibrationThresholdOffset { 0 };
    qint64 calibrationTriggerDelayMinutes { 0 };
    double calibrationConfidence { 0.0 };
    bool sensitivityIsManual { false };
    std::optional<Date> lastCalibrationAt;
    bool criticalAlertSoundEnabled { true };
    QString criticalAlertSoundRawValue { QStringLiteral("clearBell") };
    double criticalAlertVolume { 0.3 };
    bool systemNotificationBackup { false };

private:
    StoredSettings() = default;
};
