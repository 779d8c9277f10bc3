/*
 * Keeps the settings row and its typed accessors. The monitored app list is stored twice, as
 * encoded bytes and as the enabled bundle identifiers, and both the constructor and
 * setMonitoredApps derive the second from the same list. Enum settings are held as raw strings
 * that each getter converts back and each setter rewrites.
 */
#include "persistence/StoredSettings.h"

#include "persistence/EntityDescriptor.h"

namespace {

// Keeps list order and skips disabled apps: for apps A (enabled), B (disabled), C (enabled) the
// result holds A's and C's bundle identifiers. An empty list gives an empty result.
QStringList enabledIdentifiers(const QList<MonitoredApp>& apps)
{
    QStringList identifiers;
    for (const MonitoredApp& app : apps) {
        if (app.isEnabled)
            identifiers.append(app.bundleIdentifier);
    }
    return identifiers;
}

}

StoredSettings::StoredSettings(QString id, MessagePersonality personality, const QList<MonitoredApp>& monitoredApps,
    std::optional<QStringList> enabledBundleIdentifiers, SensitivityPreset sensitivityPreset)
    : id(std::move(id))
    , personalityRawValue(rawValue(personality))
    , monitoredAppsData(MonitoredApp::encodeList(monitoredApps))
    , enabledBundleIdentifiers(
          enabledBundleIdentifiers ? std::move(*enabledBundleIdentifiers) : enabledIdentifiers(monitoredApps))
    , sensitivityPresetRawValue(rawValue(sensitivityPreset))
{
}

QList<MonitoredApp> StoredSettings::monitoredApps() const
{
    auto decoded = MonitoredApp::decodeList(monitoredAppsData);
    // An empty optional from decodeList means the stored bytes did not decode.
    if (!decoded)
        return MonitoredApp::defaultApps();
    return std::move(decoded).value();
}

void StoredSettings::setMonitoredApps(const QList<MonitoredApp>& apps)
{
    // Both fields are written together; changing only the bytes would leave the enabled list
    // describing the previous apps.
    monitoredAppsData = MonitoredApp::encodeList(apps);
    enabledBundleIdentifiers = enabledIdentifiers(apps);
}

MessagePersonality StoredSettings::personality() const
{
    // fromRawValue yields nothing for a string that names no personality, which then reads as
    // coach.
    return fromRawValue<MessagePersonality>(personalityRawValue).value_or(MessagePersonality::coach);
}

void StoredSettings::setPersonality(MessagePersonality personality)
{
    personalityRawValue = rawValue(personality);
}

SensitivityPreset StoredSettings::sensitivityPreset() const
{
    return fromRawValue<SensitivityPreset>(sensitivityPresetRawValue).value_or(SensitivityPreset::balanced);
}

void StoredSettings::setSensitivityPreset(SensitivityPreset preset)
{
    sensitivityPresetRawValue = rawValue(preset);
}

CriticalAlertSound StoredSettings::criticalAlertSound() const
{
    return criticalAlertSoundFromStoredRawValue(criticalAlertSoundRawValue);
}

void StoredSettings::setCriticalAlertSound(CriticalAlertSound sound)
{
    criticalAlertSoundRawValue = rawValue(sound);
}

const EntityDescriptor& StoredSettings::entity()
{
    using Self = StoredSettings;
    // Each SQL default mirrors the field's in-class default, with booleans written as 0 for false
    // and 1 for true. personalityRawValue, monitoredAppsData, enabledBundleIdentifiers and
    // lastCalibrationAt have none, and id is the one unique attribute.
    static const EntityDescriptor descriptor {
        "StoredSettings",
        storeName("StoredSettings"),
        {
            attribute<&Self::id>("id", { .unique = true }),
            attribute<&Self::personalityRawValue>("personalityRawValue"),
            attribute<&Self::monitoredAppsData>("monitoredAppsData"),
            attribute<&Self::enabledBundleIdentifiers>("enabledBundleIdentifiers"),
            attribute<&Self::sensitivityPresetRawValue>("sensitivityPresetRawValue", { .defaultSql = "'balanced'" }),
            attribute<&Self::calibrationThresholdOffset>("calibrationThresholdOffset", { .defaultSql = "0" }),
            attribute<&Self::calibrationTriggerDelayMinutes>("calibrationTriggerDelayMinutes", { .defaultSql = "0" }),
            attribute<&Self::calibrationConfidence>("calibrationConfidence", { .defaultSql = "0.0" }),
            attribute<&Self::sensitivityIsManual>("sensitivityIsManual", { .defaultSql = "0" }),
            attribute<&Self::lastCalibrationAt>("lastCalibrationAt"),
            attribute<&Self::criticalAlertSoundEnabled>("criticalAlertSoundEnabled", { .defaultSql = "1" }),
            attribute<&Self::criticalAlertSoundRawValue>("criticalAlertSoundRawValue", { .defaultSql = "'clearBell'" }),
            attribute<&Self::criticalAlertVolume>("criticalAlertVolume", { .defaultSql = "0.3" }),
            attribute<&Self::systemNotificationBackup>("systemNotificationBackup", { .defaultSql = "0" }),
        },
        []() -> std::shared_ptr<PersistentModel> { return std::shared_ptr<Self>(new Self()); },
    };
    return descriptor;
}
