#pragma once

#include "model/CriticalAlertSound.h"
#include "model/Date.h"
#include "model/MessagePersonality.h"
#include "model/MonitoredApp.h"
#include "model/SensitivityPreset.h"
#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct EntityDescriptor;

// The user's settings and the calibration results, in a single row with the id "default".
class StoredSettings final : public PersistentModel {
public:
    // Every attribute not passed here keeps its default. Without an enabled list, the bundle
    // identifiers of the enabled apps are taken, in list order.
    StoredSettings(QString id, MessagePersonality personality, const QList<MonitoredApp>& monitoredApps,
        std::optional<QStringList> enabledBundleIdentifiers, SensitivityPreset sensitivityPreset);

    static const EntityDescriptor& entity();
    const EntityDescriptor& entityDescriptor() const override { return entity(); }

    // Typed views of the stored attributes. Reading never writes: a stored value that does not
    // decode reads as the fallback (the built-in app list, coach, balanced, clearBell) and stays as
    // it is until the next write.
    QList<MonitoredApp> monitoredApps() const;
    // Also rewrites enabledBundleIdentifiers from the enabled apps of the list.
    void setMonitoredApps(const QList<MonitoredApp>& apps);
    MessagePersonality personality() const;
    void setPersonality(MessagePersonality personality);
    SensitivityPreset sensitivityPreset() const;
    void setSensitivityPreset(SensitivityPreset preset);
    CriticalAlertSound criticalAlertSound() const;
    void setCriticalAlertSound(CriticalAlertSound sound);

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
