/*
 * Checks AppState startup: rig.make only constructs, publishing built-in values without touching
 * timer or monitor, while rig.start loads or creates stored settings, metrics, the daily summary
 * and a saved pause, then starts the monitor, schedules the one-second timer, sets the tooltip and
 * wires the notification actions. storeSettings seeds a settings row before startup, and a table
 * of cases pairs stored raw values with what the load publishes. Later tests cover one-time
 * deferred startup, stopMonitoring, and how daily statistics include a running session.
 */
#include "model/UserDefaults.h"
#include "persistence/ModelContext.h"
#include "persistence/StatisticsService.h"
#include "persistence/StoredDailySummary.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredSettings.h"
#include "services/MonitoringPausePersistence.h"
#include "support/AppPrinters.h"
#include "support/AppStateRig.h"
#include "support/DatePrinter.h"

#include <gtest/gtest.h>

namespace {

// Returns the first settings row, or nullptr when the fetch fails or finds none.
std::shared_ptr<StoredSettings> settingsRow(ModelContext& context)
{
    auto rows = context.fetch<StoredSettings>();
    EXPECT_TRUE(rows);
    return rows && !rows->empty() ? rows->front() : nullptr;
}

// Writes a settings row shaped by `shape` into the rig's store before AppState starts.
template<typename Shape> void storeSettings(AppStateRig& rig, Shape shape)
{
    // Opens the store so a row can be saved before AppState opens it at start.
    rig.store.open();
    // A complete default row; the shape callback then changes only the fields its case cares
    // about.
    auto row = std::make_shared<StoredSettings>(QStringLiteral("default"), MessagePersonality::coach,
        MonitoredApp::defaultApps(), std::nullopt, SensitivityPreset::balanced);
    shape(*row);
    rig.store.context().insert(row);
    // A failing ASSERT in a void helper ends only the helper, and the calling test goes on.
    ASSERT_TRUE(rig.store.context().save());
}

}

TEST(AppStateStartTest, ConstructionPublishesTheInitialValuesAndRunsNothing)
{
    AppStateRig rig;
    AppState& state = rig.make();
    EXPECT_EQ(state.sessionState(), FocusSessionState::inactive);
    EXPECT_EQ(state.recoveryScore(), 100);
    EXPECT_EQ(state.cognitiveLoad(),
        (CognitiveLoadSnapshot { 0, CognitiveLoadLevel::fresh, std::nullopt, QStringLiteral("Fresh") }));
    EXPECT_EQ(state.recommendedAction(), QStringLiteral("Stay sustainable"));
    EXPECT_EQ(state.dashboardMoment(), DashboardMoment::inactive);
    EXPECT_EQ(state.dashboardTitle(), QStringLiteral("Ready when you are."));
    // Before start nothing is loaded, so the built-in personality stoic is published; after start
    // on an empty store it is coach.
    EXPECT_EQ(state.personality(), MessagePersonality::stoic);
    EXPECT_EQ(state.monitoredApps(), MonitoredApp::defaultApps());
    EXPECT_EQ(state.criticalAlertVolume(), 0.3);
    // No tour finished yet: the taskbar entry shows whatever the stored preference says.
    EXPECT_TRUE(state.isShowInDockEnabled());
    // Construction alone schedules no timer and does not start the monitor.
    EXPECT_TRUE(rig.timer->schedules.empty());
    EXPECT_EQ(rig.monitor->startCount, 0);
}

TEST(AppStateStartTest, DockPreferenceCountsOnlyOnceTheTourIsDoneAndLoginItemComesFromTheSystem)
{
    // With the stored Dock preference off, the icon shows as enabled until the tour is done, and
    // only then does the preference count.
    for (const bool tourDone : { false, true }) {
        SCOPED_TRACE(tourDone);
        AppStateRig rig;
        UserDefaults::standard().setBool("hasCompletedOnboardingTour", tourDone);
        rig.dock->showInDock = false;
        rig.launchAtLogin->enabled = true;
        AppState& state = rig.make();
        EXPECT_EQ(state.isShowInDockEnabled(), !tourDone);
        // The login-item state comes from the system fake, not from any stored setting.
        EXPECT_TRUE(state.isLaunchAtLoginEnabled());
    }
}

TEST(AppStateStartTest, AnEmptyStoreGetsDefaultSettingsAndMetricsRows)
{
    AppStateRig rig;
    AppState& state = rig.start();
    EXPECT_EQ(state.personality(), MessagePersonality::coach);
    EXPECT_EQ(state.sensitivityPreset(), SensitivityPreset::balanced);
    EXPECT_TRUE(state.criticalAlertSoundEnabled());
    EXPECT_EQ(state.criticalAlertSound(), CriticalAlertSound::clearBell);
    EXPECT_EQ(state.criticalAlertVolume(), 0.3);
    EXPECT_FALSE(state.systemNotificationBackup());

    // Destroying AppState first, then reopening the store, lets the rows it wrote be read back.
    rig.state.reset();
    rig.store.open();
    auto settings = rig.store.context().fetch<StoredSettings>();
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->size(), 1u);
    EXPECT_EQ(settings->front()->id, QStringLiteral("default"));
    EXPECT_EQ(settings->front()->personalityRawValue, QStringLiteral("coach"));
    auto metrics = rig.store.context().fetch<StoredMetrics>();
    ASSERT_TRUE(metrics);
    ASSERT_EQ(metrics->size(), 1u);
    EXPECT_EQ(metrics->front()->id, QStringLiteral("metrics"));
}

TEST(AppStateStartTest, StartRunsMonitorTimerAndTooltipAndRoutesNotificationActions)
{
    AppStateRig rig;
    // make runs first so the rig's monitor exists and can report global monitoring as active when
    // start asks.
    rig.make();
    rig.monitor->globalMonitoringActive = true;
    AppState& state = rig.start();
    EXPECT_EQ(rig.monitor->startCount, 1);
    EXPECT_TRUE(state.isGlobalMonitoringActive());
    ASSERT_EQ(rig.timer->schedules.size(), 1u);
    EXPECT_EQ(rig.timer->schedules[0].interval, 1);
    // The timer fires every second with a 0.15 s tolerance.
    EXPECT_DOUBLE_EQ(rig.timer->schedules[0].tolerance, 0.15);
    EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("Sorvane — Fresh"));
    EXPECT_TRUE(rig.notifications.onTakeBreak);
    EXPECT_TRUE(rig.notifications.onLater);

    // "Later" from a notification reaches the break cycle.
    rig.notifications.onLater();
    EXPECT_EQ(state.recoveryService().snoozeCount, 1);
    // "Later" counts one snooze and postpones notifications by 900 s, i.e. 15 minutes.
    EXPECT_EQ(rig.notifications.snoozedUntil, rig.clock.now() + 900);
}

// Stored values against what the settings load publishes.
TEST(AppStateStartTest, SettingsLoadTable)
{
    struct Case {
        const char* name;
        std::function<void(StoredSettings&)> shape;
        std::function<void(const AppState&)> check;
    };
    // Stored raw values are matched exactly: "Strict" with a capital falls back to balanced, an
    // unknown personality to coach, an unknown sound to clearBell, and volumes are clamped to 0.1
    // to 1.0 as the setter does.
    const Case cases[] = {
        { "volume below the floor", [](StoredSettings& s) { s.criticalAlertVolume = 0.05; },
            [](const AppState& a) { EXPECT_EQ(a.criticalAlertVolume(), 0.1); } },
        { "volume above full", [](StoredSettings& s) { s.criticalAlertVolume = 1.7; },
            [](const AppState& a) { EXPECT_EQ(a.criticalAlertVolume(), 1.0); } },
        { "volume kept", [](StoredSettings& s) { s.criticalAlertVolume = 0.55; },
            [](const AppState& a) { EXPECT_EQ(a.criticalAlertVolume(), 0.55); } },
        { "unknown personality", [](StoredSettings& s) { s.personalityRawValue = QStringLiteral("pirate"); },
            [](const AppState& a) { EXPECT_EQ(a.personality(), MessagePersonality::coach); } },
        { "friend", [](StoredSettings& s) { s.personalityRawValue = QStringLiteral("friend"); },
            [](const AppState& a) { EXPECT_EQ(a.personality(), MessagePersonality::friend_); } },
        { "strict", [](StoredSettings& s) { s.sensitivityPresetRawValue = QStringLiteral("strict"); },
            [](const AppState& a) { EXPECT_EQ(a.sensitivityPreset(), SensitivityPreset::strict); } },
        { "Strict capitalised", [](StoredSettings& s) { s.sensitivityPresetRawValue = QStringLiteral("Strict"); },
            [](const AppState& a) { EXPECT_EQ(a.sensitivityPreset(), SensitivityPreset::balanced); } },
        { "gentle", [](StoredSettings& s) { s.sensitivityPresetRawValue = QStringLiteral("gentle"); },
            [](const AppState& a) { EXPECT_EQ(a.sensitivityPreset(), SensitivityPreset::gentle); } },
        { "older sound name maps, unknown falls back",
            [](StoredSettings& s) { s.criticalAlertSoundRawValue = QStringLiteral("nonsense"); },
            [](const AppState& a) { EXPECT_EQ(a.criticalAlertSound(), CriticalAlertSound::clearBell); } },
        { "sound and switches",
            [](StoredSettings& s) {
                s.criticalAlertSoundRawValue = QStringLiteral("softMelody");
                s.criticalAlertSoundEnabled = false;
                s.systemNotificationBackup = true;
            },
            [](const AppState& a) {
                EXPECT_EQ(a.criticalAlertSound(), CriticalAlertSound::softMelody);
                EXPECT_FALSE(a.criticalAlertSoundEnabled());
                EXPECT_TRUE(a.systemNotificationBackup());
            } },
        { "manual sensitivity is never personalised",
            [](StoredSettings& s) {
                // A manual sensitivity stays unpersonalised even at confidence 0.9.
                s.sensitivityIsManual = true;
                s.calibrationConfidence = 0.9;
            },
            [](const AppState& a) { EXPECT_FALSE(a.isRhythmPersonalized()); } },
        { "confidence of exactly 0.3 personalises",
            [](StoredSettings& s) {
                // A confidence of exactly 0.3 counts as personalised, and the offset and delay are
                // published unchanged.
                s.calibrationConfidence = 0.3;
                s.calibrationThresholdOffset = 4;
                s.calibrationTriggerDelayMinutes = -2;
            },
            [](const AppState& a) {
                EXPECT_TRUE(a.isRhythmPersonalized());
                EXPECT_EQ(a.calibrationAdjustment(), (CalibrationAdjustment { 4, -2, 0.3 }));
            } },
        { "confidence below 0.3", [](StoredSettings& s) { s.calibrationConfidence = 0.29; },
            [](const AppState& a) { EXPECT_FALSE(a.isRhythmPersonalized()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh rig and store.
        AppStateRig rig;
        storeSettings(rig, c.shape);
        c.check(rig.start());
    }
}

TEST(AppStateStartTest, MissingDefaultAppsAreAddedSwitchedOffAndSavedOnce)
{
    AppStateRig rig;
    QList<MonitoredApp> apps = MonitoredApp::defaultApps();
    const MonitoredApp first = apps.takeAt(0);
    // After the first entry is removed, index 1 holds what was the third default.
    const MonitoredApp third = apps.takeAt(1); // the third of the defaults
    storeSettings(rig, [&](StoredSettings& s) { s.setMonitoredApps(apps); });
    AppState& state = rig.start();

    QList<MonitoredApp> expected = apps;
    // Missing defaults come back switched off, with the bundle identifier repeated in the third
    // field.
    expected.append(MonitoredApp { first.bundleIdentifier, first.name, first.bundleIdentifier, false, first.category });
    expected.append(MonitoredApp { third.bundleIdentifier, third.name, third.bundleIdentifier, false, third.category });
    EXPECT_EQ(state.monitoredApps(), expected);
    rig.state.reset();
    rig.store.open();
    // Read back after AppState is destroyed, the completed list shows it was saved.
    EXPECT_EQ(settingsRow(rig.store.context())->monitoredApps(), expected);
}

TEST(AppStateStartTest, TodaysSummaryRestoresTheDayAndAStaleOneRestartsTheCycle)
{
    struct Case {
        double sinceUpdate;
        bool restarted;
    };
    // A summary written 899 s ago keeps the stored break; one written 900 s ago is stale and
    // restarts the cycle at now.
    for (const Case c : { Case { 899, false }, Case { 900, true } }) {
        SCOPED_TRACE(c.sinceUpdate);
        AppStateRig rig;
        const Date lastBreak = rig.clock.now() - 5000;
        rig.store.open();
        {
            PersistenceService persistence(rig.clock);
            StatisticsService statistics(persistence, rig.clock);
            // The writer's clock sits sinceUpdate seconds in the past, so the summary looks that
            // old at startup.
            ManualClock writeClock(rig.clock.now() - c.sinceUpdate);
            StatisticsService writer(persistence, writeClock);
            // 1800 s of focus, 2 breaks, score 88, and a last break 5000 s before now.
            writer.saveTodaySummary(rig.store.context(), 1800, 2, 88, std::nullopt, lastBreak);
        }
        AppState& state = rig.start();
        EXPECT_EQ(state.dailyFocusTime(), 1800);
        EXPECT_EQ(state.breaksTaken(), 2);
        EXPECT_EQ(state.recoveryScore(), 88);
        // Either way, the loaded day is today.
        EXPECT_EQ(state.loadedDayKey(), StatisticsService::dayKey(rig.clock.now()));
        if (c.restarted) {
            EXPECT_EQ(state.recoveryService().lastBreakAt, rig.clock.now());
            EXPECT_EQ(state.recoveryService().focusAnchorAt, rig.clock.now());
        } else {
            // A last break without an anchor: the break is taken, the anchor cleared.
            EXPECT_EQ(state.recoveryService().lastBreakAt, lastBreak);
            EXPECT_FALSE(state.recoveryService().focusAnchorAt);
        }
    }
}

TEST(AppStateStartTest, SavedPauseIsRestoredOrClearedWhenItRanOut)
{
    struct Case {
        const char* name;
        bool active;
        std::optional<double> untilFromNow;
        bool paused;
        bool storedAfterwards;
    };
    const Case cases[] = {
        { "no pause", false, std::nullopt, false, false },
        { "open-ended", true, std::nullopt, true, true },
        { "timed, still running", true, 60.0, true, true },
        { "timed, ran out while closed", true, -1.0, false, false },
        { "timed, ends right now", true, 0.0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStateRig rig;
        std::optional<Date> until;
        if (c.untilFromNow)
            until = rig.clock.now() + *c.untilFromNow;
        // The pause is saved before AppState starts, so startup reads it.
        MonitoringPausePersistence::save(c.active, until);
        AppState& state = rig.start();
        EXPECT_EQ(state.isMonitoringPaused(), c.paused);
        // An end time of exactly now counts as run out: the pause is cleared, and the saved state
        // with it.
        EXPECT_EQ(state.monitoringPausedUntil(), c.paused ? until : std::nullopt);
        EXPECT_EQ(MonitoringPausePersistence::load().isActive, c.storedAfterwards);
        if (c.paused) {
            EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("Sorvane — monitoring paused"));
        }
    }
}

TEST(AppStateStartTest, DeferredStartupRunsOnceInOrder)
{
    AppStateRig rig;
    AppState& state = rig.start();
    // The second call does nothing; each collaborator is started or refreshed once.
    state.performDeferredStartup();
    state.performDeferredStartup();
    EXPECT_EQ(rig.updater->startCount, 1);
    EXPECT_EQ(rig.updater->checkCount, 1);
    EXPECT_EQ(rig.notifications.refreshCount, 1);
    EXPECT_EQ(rig.calendar->refreshCount, 1);
    EXPECT_EQ(rig.weather->refreshCount, 1);
}

TEST(AppStateStartTest, StopMonitoringEndsTheSessionOnceAndKeepsTheTimerDown)
{
    AppStateRig rig;
    AppState& state = rig.start();
    rig.work();
    rig.tick();
    ASSERT_EQ(state.sessionState(), FocusSessionState::active);
    // 1500 s of active session.
    rig.tick(1500);

    state.stopMonitoring();
    EXPECT_FALSE(rig.timer->isActive());
    EXPECT_EQ(rig.monitor->stopCount, 1);
    EXPECT_EQ(state.focusSessionService().state(), FocusSessionState::inactive);
    // Stopping ends the session and adds its 1500 s to the day's focus time.
    EXPECT_EQ(state.dailyFocusTime(), 1500);
    const auto schedules = rig.timer->schedules.size();

    // A second stop does not stop the monitor again.
    state.stopMonitoring();
    EXPECT_EQ(rig.monitor->stopCount, 1);
    // An action that changes the cadence afterwards brings no timer back.
    state.pauseMonitoring(std::nullopt, false);
    EXPECT_EQ(rig.timer->schedules.size(), schedules);
    EXPECT_FALSE(rig.timer->isActive());
}

TEST(AppStateStartTest, DailyStatisticsCountTheRunningSessionOnlyOnceItBegan)
{
    AppStateRig rig;
    AppState& state = rig.start();
    rig.work();
    rig.monitor->current.workAppForegroundDuration = 0; // warm up first
    rig.tick();
    ASSERT_EQ(state.sessionState(), FocusSessionState::warmingUp);
    DailyStatistics stats = state.dailyStatistics();
    // A session still warming up adds nothing: its current duration is 0 and focus time is only
    // the stored daily total.
    EXPECT_EQ(stats.currentSessionDuration, 0);
    EXPECT_EQ(stats.focusTime, state.dailyFocusTime());

    rig.monitor->current.workAppForegroundDuration = 600;
    rig.tick();
    rig.tick(120);
    ASSERT_EQ(state.sessionState(), FocusSessionState::active);
    stats = state.dailyStatistics();
    EXPECT_EQ(stats.currentSessionDuration, 120);
    // Once active for 120 s, the running session is added on top of the stored daily total.
    EXPECT_EQ(stats.focusTime, state.dailyFocusTime() + 120);
    EXPECT_EQ(stats.recoveryScore, state.recoveryScore());
}
