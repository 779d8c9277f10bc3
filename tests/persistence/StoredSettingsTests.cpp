/*
 * Checks the stored settings row. It covers the defaults its initializer sets, the defaults read
 * back when a row lacks columns, how the enabled identifier list is derived from the monitored
 * apps, and how the enumeration accessors map stored text to values and fall back. It also checks
 * that two rows with the id "default" end up as one. Database tests save, call open again, and
 * only then fetch, so they check what came back through the store. The others work on objects in
 * memory only.
 */
#include "persistence/ModelContext.h"
#include "persistence/StoredSettings.h"
#include "support/StoreFixtures.h"

#include <gtest/gtest.h>

namespace {

// The enabled list is passed as nullopt, so the initializer derives it from the default apps.
std::shared_ptr<StoredSettings> defaultRow()
{
    return std::make_shared<StoredSettings>(QStringLiteral("default"), MessagePersonality::coach,
        MonitoredApp::defaultApps(), std::nullopt, SensitivityPreset::balanced);
}

// The values shared by a freshly built row and a row read back with missing columns. Personality
// and the app list differ between these and are checked by callers.
void expectDefaults(const StoredSettings& settings)
{
    EXPECT_EQ(settings.sensitivityPresetRawValue, QStringLiteral("balanced"));
    EXPECT_EQ(settings.calibrationThresholdOffset, 0);
    EXPECT_EQ(settings.calibrationTriggerDelayMinutes, 0);
    EXPECT_EQ(settings.calibrationConfidence, 0.0);
    EXPECT_FALSE(settings.sensitivityIsManual);
    EXPECT_FALSE(settings.lastCalibrationAt.has_value());
    EXPECT_TRUE(settings.criticalAlertSoundEnabled);
    EXPECT_EQ(settings.criticalAlertSoundRawValue, QStringLiteral("clearBell"));
    EXPECT_EQ(settings.criticalAlertVolume, 0.3);
    EXPECT_FALSE(settings.systemNotificationBackup);
}

// Keeps order and duplicates and ignores each app's enabled flag.
QStringList bundleIdentifiers(const QList<MonitoredApp>& apps)
{
    QStringList identifiers;
    for (const MonitoredApp& app : apps)
        identifiers.append(app.bundleIdentifier);
    return identifiers;
}

}

TEST(StoredSettingsTest, AFreshRowHoldsTheDefaultsBeforeAndAfterASave)
{
    TestStore store;
    store.open();
    auto settings = defaultRow();
    expectDefaults(*settings);
    EXPECT_EQ(settings->personalityRawValue, QStringLiteral("coach"));
    // Derivation keeps only enabled apps, as the next test shows. This equality therefore means
    // every one of the 19 default apps starts enabled.
    EXPECT_EQ(settings->enabledBundleIdentifiers, bundleIdentifiers(MonitoredApp::defaultApps()));
    EXPECT_EQ(settings->enabledBundleIdentifiers.size(), 19);
    store.context().insert(settings);
    ASSERT_TRUE(store.context().save());

    store.open();
    auto rows = store.context().fetch(FetchDescriptor<StoredSettings> {});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    expectDefaults(*rows->front());
    EXPECT_EQ(rows->front()->monitoredApps(), MonitoredApp::defaultApps());
}

TEST(StoredSettingsTest, ARowThatLacksAttributesReadsTheirDeclaredDefaults)
{
    TestStore store;
    store.open();
    // Closed so the direct insert runs while no context holds the store.
    store.close();
    // Only four columns are given, so every other attribute takes its column default. The app data
    // is an empty blob.
    TestStore::executeDirectly(store.path(),
        "INSERT INTO ZSTOREDSETTINGS (ZID, ZPERSONALITYRAWVALUE, ZMONITOREDAPPSDATA, ZENABLEDBUNDLEIDENTIFIERS) "
        "VALUES ('default', 'friend', x'', '[]')");
    store.open();
    auto rows = store.context().fetch(FetchDescriptor<StoredSettings> {});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    expectDefaults(*rows->front());
    // The stored text 'friend' reads as friend_, since friend is a C++ keyword.
    EXPECT_EQ(rows->front()->personality(), MessagePersonality::friend_);
    // Empty bytes read as the built-in list; nothing is written back.
    EXPECT_EQ(rows->front()->monitoredApps(), MonitoredApp::defaultApps());
    // The fallback to the built-in list happens on read and leaves the context unchanged.
    EXPECT_FALSE(store.context().hasChanges());
}

TEST(StoredSettingsTest, TheInitialiserDerivesOrKeepsTheEnabledList)
{
    const QList<MonitoredApp> apps {
        { "a", "A", "a", true, AppCategory::deepWork },
        { "b", "B", "b", false, AppCategory::deepWork },
        { "a", "A again", "a", true, AppCategory::design },
    };
    StoredSettings derived(
        QStringLiteral("default"), MessagePersonality::stoic, apps, std::nullopt, SensitivityPreset::strict);
    // Enabled flags true, false, true give {"a", "a"}: disabled apps are skipped, and order and
    // duplicates are kept.
    EXPECT_EQ(derived.enabledBundleIdentifiers, (QStringList { "a", "a" }));
    EXPECT_EQ(derived.personalityRawValue, QStringLiteral("stoic"));
    EXPECT_EQ(derived.sensitivityPresetRawValue, QStringLiteral("strict"));
    EXPECT_EQ(derived.criticalAlertSoundRawValue, QStringLiteral("clearBell"));
    EXPECT_EQ(derived.criticalAlertVolume, 0.3);

    // A list that is passed in is kept as given, even when it names an app marked disabled.
    StoredSettings explicitList(
        QStringLiteral("default"), MessagePersonality::coach, apps, QStringList { "b" }, SensitivityPreset::balanced);
    EXPECT_EQ(explicitList.enabledBundleIdentifiers, QStringList { "b" });

    StoredSettings empty(
        QStringLiteral("default"), MessagePersonality::coach, {}, std::nullopt, SensitivityPreset::balanced);
    // An empty list is stored as the bytes "[]", not as empty bytes, which would read back as the
    // default list.
    EXPECT_EQ(empty.monitoredAppsData, QByteArray("[]"));
    EXPECT_TRUE(empty.enabledBundleIdentifiers.isEmpty());
    EXPECT_TRUE(empty.monitoredApps().isEmpty());
}

TEST(StoredSettingsTest, TheAppListAccessorRewritesTheEnabledList)
{
    auto settings = defaultRow();
    const QList<MonitoredApp> apps {
        { "x", "X", "x", true, AppCategory::communication },
        { "y", "Y", "y", false, AppCategory::meeting },
        { "x", "X", "x", true, AppCategory::communication },
    };
    // The setter applies the same derivation as the initializer and replaces the enabled list.
    settings->setMonitoredApps(apps);
    EXPECT_EQ(settings->monitoredApps(), apps);
    EXPECT_EQ(settings->enabledBundleIdentifiers, (QStringList { "x", "x" }));

    // A list whose only app is disabled leaves no enabled identifiers.
    settings->setMonitoredApps({ { "y", "Y", "y", false, AppCategory::meeting } });
    EXPECT_TRUE(settings->enabledBundleIdentifiers.isEmpty());

    // Entries with only id, name and bundleIdentifier do not decode as monitored apps. The
    // accessor returns the default list and leaves the stored bytes as they were.
    settings->monitoredAppsData = QByteArray(R"([{"id":"z","name":"Z","bundleIdentifier":"z"}])");
    EXPECT_EQ(settings->monitoredApps(), MonitoredApp::defaultApps());
    EXPECT_EQ(settings->monitoredAppsData, QByteArray(R"([{"id":"z","name":"Z","bundleIdentifier":"z"}])"));
}

TEST(StoredSettingsTest, EnumerationAccessorsReadStoredTextsExactlyAndFallBack)
{
    auto settings = defaultRow();
    struct Case {
        const char* stored;
        MessagePersonality personality;
        SensitivityPreset preset;
        CriticalAlertSound sound;
    };
    // The same text goes into all three raw fields. Matching is exact: "Coach" and "" fall back to
    // the defaults, "strict" is only a preset, and "gameMenuAchievement" is the stored text for
    // the achievement sound.
    const Case cases[] = {
        { "Coach", MessagePersonality::coach, SensitivityPreset::balanced, CriticalAlertSound::clearBell },
        { "", MessagePersonality::coach, SensitivityPreset::balanced, CriticalAlertSound::clearBell },
        { "stoic", MessagePersonality::stoic, SensitivityPreset::balanced, CriticalAlertSound::clearBell },
        { "strict", MessagePersonality::coach, SensitivityPreset::strict, CriticalAlertSound::clearBell },
        { "gameMenuAchievement", MessagePersonality::coach, SensitivityPreset::balanced,
            CriticalAlertSound::achievement },
        { "softMelody", MessagePersonality::coach, SensitivityPreset::balanced, CriticalAlertSound::softMelody },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings->personalityRawValue = QString::fromLatin1(c.stored);
        settings->sensitivityPresetRawValue = QString::fromLatin1(c.stored);
        settings->criticalAlertSoundRawValue = QString::fromLatin1(c.stored);
        EXPECT_EQ(settings->personality(), c.personality);
        EXPECT_EQ(settings->sensitivityPreset(), c.preset);
        EXPECT_EQ(settings->criticalAlertSound(), c.sound);
        // Reading leaves the stored text alone.
        EXPECT_EQ(settings->personalityRawValue, QString::fromLatin1(c.stored));
    }

    // Setters round-trip every case. For personality and sound, the stored text must equal
    // rawValue of the case.
    for (MessagePersonality personality : allCases<MessagePersonality>()) {
        settings->setPersonality(personality);
        EXPECT_EQ(settings->personality(), personality);
        EXPECT_EQ(settings->personalityRawValue, rawValue(personality));
    }
    for (SensitivityPreset preset : allCases<SensitivityPreset>()) {
        settings->setSensitivityPreset(preset);
        EXPECT_EQ(settings->sensitivityPreset(), preset);
    }
    for (CriticalAlertSound sound : allCases<CriticalAlertSound>()) {
        settings->setCriticalAlertSound(sound);
        EXPECT_EQ(settings->criticalAlertSound(), sound);
        EXPECT_EQ(settings->criticalAlertSoundRawValue, rawValue(sound));
    }
}

TEST(StoredSettingsTest, TheSingleRowIsUniqueById)
{
    TestStore store;
    store.open();
    store.context().insert(defaultRow());
    ASSERT_TRUE(store.context().save());
    auto second = defaultRow();
    // A second row with the same id but a different confidence. After the reopen, one row holding
    // 0.8 shows the later save replaced the first row's values.
    second->calibrationConfidence = 0.8;
    store.context().insert(second);
    ASSERT_TRUE(store.context().save());
    store.open();
    auto rows = store.context().fetch(FetchDescriptor<StoredSettings> {});
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front()->calibrationConfidence, 0.8);
}
