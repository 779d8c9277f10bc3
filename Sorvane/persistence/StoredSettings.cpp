#include "persistence/StoredSettings.h"

#include "persistence/EntityDescriptor.h"

const EntityDescriptor& StoredSettings::entity()
{
    using Self = StoredSettings;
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
