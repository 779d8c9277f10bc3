/*
 * Checks AppState's settings setters: clamping, when values are announced, when and what is
 * written to the store, and what each setter asks of the rig's fake collaborators (sounds, login
 * item, application policy, dock, app catalog). storedSettings reads the settings row back through
 * the same context AppState writes to and also fails if anything there is unsaved, so each read
 * reflects a completed save. Several tests run the session cycle with rig ticks to show that a
 * settings change reaches session classification.
 */
#include "app/AppState.h"
#include "model/UserDefaults.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredSettings.h"
#include "support/AppPrinters.h"
#include "support/AppStateRig.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns the first settings row, or nullptr when the fetch fails or finds no rows.
std::shared_ptr<StoredSettings> storedSettings(AppStateRig& rig)
{
    // The context AppState writes through; nothing may be left unsaved in it.
    EXPECT_FALSE(rig.store.context().hasChanges());
    auto rows = rig.store.context().fetch<StoredSettings>();
    EXPECT_TRUE(rows);
    return rows && !rows->empty() ? rows->front() : nullptr;
}

QStringList namesOf(const QList<MonitoredApp>& apps)
{
    QStringList names;
    for (const MonitoredApp& app : apps)
        names.append(app.name);
    return names;
}

}

TEST(AppStateSettingsTest, VolumeIsClampedAndSavedOnlyAfterItRests)
{
    AppStateRig rig;
    AppState& state = rig.start();
    QSignalSpy published(&state, &AppState::criticalAlertVolumeChanged);

    // 0.05 is below the floor and is raised to 0.1.
    state.setCriticalAlertVolume(0.05);
    EXPECT_EQ(state.criticalAlertVolume(), 0.1);
    for (double volume : { 0.4, 0.5, 0.6, 1.4 })
        state.setCriticalAlertVolume(volume);
    // 1.4 is above full and is clamped to 1.0.
    EXPECT_EQ(state.criticalAlertVolume(), 1.0);
    // Five announcements: 0.1, 0.4, 0.5, 0.6 and 1.0, one for each distinct published value.
    EXPECT_EQ(published.count(), 5);
    // Nothing reaches the store while the slider moves.
    EXPECT_EQ(storedSettings(rig)->criticalAlertVolume, 0.3);
    // Runs the event loop, checking for up to 2000 ms, until the delayed save writes 1.0.
    QTRY_COMPARE_WITH_TIMEOUT(storedSettings(rig)->criticalAlertVolume, 1.0, 2000);
    EXPECT_EQ(rig.state->persistenceService().consecutiveFailures(), 0);
}

TEST(AppStateSettingsTest, ChoosingAPresetMarksItManualAndReEvaluates)
{
    AppStateRig rig;
    AppState& state = rig.start();
    QSignalSpy preset(&state, &AppState::sensitivityPresetChanged);

    // Choosing the preset already in use announces nothing and does not mark the sensitivity as
    // manual.
    state.selectSensitivityPreset(SensitivityPreset::balanced); // the one already chosen
    EXPECT_EQ(preset.count(), 0);
    EXPECT_FALSE(storedSettings(rig)->sensitivityIsManual);

    // A second rig starts from fresh state, so choosing strict here is a real change.
    AppStateRig second;
    AppState& fresh = second.start();
    fresh.selectSensitivityPreset(SensitivityPreset::strict);
    EXPECT_EQ(fresh.sensitivityPreset(), SensitivityPreset::strict);
    // Choosing a preset drops any personalised rhythm and resets the calibration to zero.
    EXPECT_FALSE(fresh.isRhythmPersonalized());
    EXPECT_EQ(fresh.calibrationAdjustment(), CalibrationAdjustment::zero());
    auto row = storedSettings(second);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->sensitivityPresetRawValue, "strict");
    EXPECT_TRUE(row->sensitivityIsManual);
}

TEST(AppStateSettingsTest, NewAlertSoundIsSavedThenPreviewed)
{
    AppStateRig rig;
    AppState& state = rig.start();
    state.setCriticalAlertSound(CriticalAlertSound::clearBell);
    // clearBell is the starting sound, so choosing it again plays no preview.
    EXPECT_TRUE(rig.sounds.previewed.empty()) << "the current sound plays no preview";

    state.setCriticalAlertSound(CriticalAlertSound::softMelody);
    ASSERT_EQ(rig.sounds.previewed.size(), 1u);
    EXPECT_EQ(rig.sounds.previewed[0].sound, CriticalAlertSound::softMelody);
    // The preview plays at the volume currently published.
    EXPECT_EQ(rig.sounds.previewed[0].volume, state.criticalAlertVolume());
    // The sound is stored by its raw name.
    EXPECT_EQ(storedSettings(rig)->criticalAlertSoundRawValue, "softMelody");
}

TEST(AppStateSettingsTest, RefusedLoginItemShowsTheRealStateAndWhy)
{
    AppStateRig rig;
    // The fake login-item service refuses the request, so the system keeps the item off.
    rig.launchAtLogin->succeeds = false;
    AppState& state = rig.start();
    state.setLaunchAtLogin(true);
    // The requested value is published before the system answers; the answer arrives as a posted
    // event.
    EXPECT_TRUE(state.isLaunchAtLoginEnabled()) << "published at once";
    EXPECT_FALSE(state.launchAtLoginErrorMessage());
    QCoreApplication::sendPostedEvents();
    // Once posted events are delivered, the refusal restores the real state and sets an error
    // message.
    EXPECT_FALSE(state.isLaunchAtLoginEnabled());
    ASSERT_TRUE(state.launchAtLoginErrorMessage());
    EXPECT_TRUE(state.launchAtLoginErrorMessage()->startsWith("Sorvane couldn't turn this on"));

    rig.launchAtLogin->succeeds = true;
    state.setLaunchAtLogin(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(state.isLaunchAtLoginEnabled());
    EXPECT_FALSE(state.launchAtLoginErrorMessage()) << "the next attempt clears the message";
    // Both attempts reached the service, each asking to turn the item on.
    EXPECT_EQ(rig.launchAtLogin->requests, (std::vector<bool> { true, true }));
}

TEST(AppStateSettingsTest, DockIconAndPopoverSetTheActivationPolicy)
{
    AppStateRig rig;
    AppState& state = rig.start();
    ASSERT_TRUE(state.isShowInDockEnabled());

    state.setPopoverPanelVisible(true);
    state.setPopoverPanelVisible(false);
    // While the Dock icon is shown, popover visibility changes record no activation policy.
    EXPECT_TRUE(rig.application.policies.empty()) << "with the Dock icon on, the popover leaves the policy alone";

    state.setShowInDock(false);
    // Turning the Dock icon off applies the accessory policy once and writes the preference under
    // showInDockEnabled.
    EXPECT_EQ(rig.application.policies, std::vector<ActivationPolicy> { ActivationPolicy::accessory });
    EXPECT_EQ(UserDefaults::standard().boolValue("showInDockEnabled"), false);

    rig.dock->showInDock = false;
    state.setPopoverPanelVisible(true);
    // Showing the popover records no new policy.
    EXPECT_EQ(rig.application.policies.size(), 1u) << "showing never changes it";
    state.setPopoverPanelVisible(false);
    // Hiding it records the accessory policy again.
    EXPECT_EQ(rig.application.policies.back(), ActivationPolicy::accessory);
    EXPECT_EQ(rig.application.policies.size(), 2u);
    state.setPopoverPanelVisible(false);
    // Hiding an already hidden popover records nothing.
    EXPECT_EQ(rig.application.policies.size(), 2u) << "nothing changed, nothing done";
}

TEST(AppStateSettingsTest, SwitchingAWorkAppOffAndOnAgainReachesTheClassifier)
{
    AppStateRig rig;
    AppState& state = rig.start();
    rig.work(QStringLiteral("com.microsoft.VSCode"));
    // With this app frontmost, a zero-length tick is enough to make the session active.
    rig.tick(0);
    ASSERT_EQ(state.sessionState(), FocusSessionState::active);

    state.toggleMonitoredApp(QStringLiteral("com.microsoft.VSCode"));
    EXPECT_FALSE(storedSettings(rig)->enabledBundleIdentifiers.contains("com.microsoft.VSCode"));
    EXPECT_TRUE(state.disabledMonitoredBundleIDs().contains("com.microsoft.VSCode"));
    // At most 200 one-second ticks, so a session that never ends fails instead of looping forever.
    for (int i = 0; i < 200 && state.sessionState() == FocusSessionState::active; ++i)
        rig.tick(1);
    EXPECT_NE(state.sessionState(), FocusSessionState::active) << "no longer a work app: the session ends";

    state.toggleMonitoredApp(QStringLiteral("com.microsoft.VSCode"));
    EXPECT_TRUE(state.enabledMonitoredBundleIDs().contains("com.microsoft.VSCode"));
    // Up to 400 ticks, allowing for warm-up before a session starts again.
    for (int i = 0; i < 400 && state.sessionState() != FocusSessionState::active; ++i)
        rig.tick(1);
    EXPECT_EQ(state.sessionState(), FocusSessionState::active) << "a work app again: a session starts";

    QSignalSpy apps(&state, &AppState::monitoredAppsChanged);
    // A bundle that is not in the monitored list is ignored and announces nothing.
    state.toggleMonitoredApp(QStringLiteral("org.example.unlisted"));
    EXPECT_EQ(apps.count(), 0);
}

TEST(AppStateSettingsTest, PartitionSplitsInstalledAndOtherAppsByName)
{
    AppStateRig rig;
    // Of these three installed bundles, only two are in the default list.
    rig.catalog.installed = { "com.microsoft.VSCode", "md.obsidian", "org.gnome.TextEditor" };
    AppState& state = rig.start();
    QSignalSpy partition(&state, &AppState::monitoredAppsPartitionChanged);
    // The partition is built asynchronously; QTRY_VERIFY runs the event loop until it appears.
    QTRY_VERIFY(state.monitoredAppsPartition().has_value());
    // Installed apps are sorted by display name.
    EXPECT_EQ(namesOf(state.monitoredAppsPartition()->installed), (QStringList { "Obsidian", "VS Code" }));
    EXPECT_EQ(state.monitoredAppsPartition()->other.size(), MonitoredApp::defaultApps().size() - 2);

    // An unchanged list is not scanned again; a toggle changes no key.
    const int asked = int(rig.catalog.asked.size());
    state.refreshMonitoredAppsPartition();
    state.toggleMonitoredApp(QStringLiteral("md.obsidian"));
    state.refreshMonitoredAppsPartition();
    QCoreApplication::processEvents();
    EXPECT_EQ(int(rig.catalog.asked.size()), asked);
    // The toggle is not reflected here: the partition keeps the copies made when it was built.
    EXPECT_TRUE(state.monitoredAppsPartition()->installed[0].isEnabled) << "the partition keeps its copies";

    // An added app is asked for and lands in its group.
    state.updateMonitoredApp(
        MonitoredApp { "org.gnome.TextEditor", "Text Editor", "org.gnome.TextEditor", true, AppCategory::deepWork });
    // A new bundle changes the key and triggers a new lookup; its result lands among the installed
    // apps.
    QTRY_COMPARE(state.monitoredAppsPartition()->installed.size(), 3);
    EXPECT_EQ(
        namesOf(state.monitoredAppsPartition()->installed), (QStringList { "Obsidian", "Text Editor", "VS Code" }));
    // The stored list is one longer than the defaults.
    EXPECT_EQ(storedSettings(rig)->monitoredApps().size(), MonitoredApp::defaultApps().size() + 1);

    // The same bundle again changes nothing.
    QSignalSpy apps(&state, &AppState::monitoredAppsChanged);
    // A bundle already listed is not replaced, even with a different name, switch and category.
    state.updateMonitoredApp(
        MonitoredApp { "org.gnome.TextEditor", "Editor", "org.gnome.TextEditor", false, AppCategory::design });
    EXPECT_EQ(apps.count(), 0);
}

TEST(AppStateSettingsTest, StoredListGainsMissingDefaultsSwitchedOff)
{
    AppStateRig rig;
    {
        // The row is written before AppState starts, so startup reads this list.
        rig.store.open();
        QList<MonitoredApp> stored = MonitoredApp::defaultApps();
        // Index 3 is removed before index 0; removing index 0 first would shift the later entry
        // down and drop a different app.
        stored.removeAt(3);
        stored.removeAt(0);
        auto row = std::make_shared<StoredSettings>(
            "default", MessagePersonality::friend_, stored, std::nullopt, SensitivityPreset::gentle);
        rig.store.context().insert(row);
        ASSERT_TRUE(rig.store.context().save());
    }
    AppState& state = rig.start();
    const QList<MonitoredApp>& apps = state.monitoredApps();
    ASSERT_EQ(apps.size(), MonitoredApp::defaultApps().size());
    // Missing defaults are appended at the end in default order: default 0 second from last,
    // default 3 last.
    EXPECT_EQ(apps[apps.size() - 2].bundleIdentifier, MonitoredApp::defaultApps()[0].bundleIdentifier);
    EXPECT_EQ(apps.back().bundleIdentifier, MonitoredApp::defaultApps()[3].bundleIdentifier);
    EXPECT_FALSE(apps[apps.size() - 2].isEnabled);
    EXPECT_FALSE(apps.back().isEnabled);
    // The completed list has also been saved to the row.
    EXPECT_EQ(storedSettings(rig)->monitoredApps(), apps);
}
