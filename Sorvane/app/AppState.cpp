/*
 * Runs the monitoring loop and publishes its results as properties, each written through assign
 * with its change signal. start loads settings, today's totals and any saved pause, then starts
 * the activity monitor and the tick timer; each tick samples activity, applies rests and idle
 * credit, reloads on a new day, advances the focus session and any running break, then retunes the
 * timer's cadence. The recovery and focus-session services hold the working state, and
 * syncRecoveryState and publishSessionFromService copy it to the published properties. Pause and
 * resume freeze or thaw the session and persist the pause so it survives a restart.
 */
#include "app/AppState.h"

#include "app/ActivitySampling.h"
#include "app/HistoryRecording.h"
#include "app/InterruptService.h"
#include "app/InterruptWindowPresenting.h"
#include "app/MenuBarControlling.h"
#include "app/NotificationDelivering.h"
#include "model/Clock.h"
#include "model/Logging.h"
#include "model/UserDefaults.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredSettings.h"
#include "services/ApplicationActivating.h"
#include "services/CalendarContextProviding.h"
#include "services/DockVisibilityProviding.h"
#include "services/LaunchAtLoginControlling.h"
#include "services/MonitoringPausePersistence.h"
#include "services/PermissionsManaging.h"
#include "services/TickTimer.h"
#include "services/UpdateChecking.h"
#include "services/WeatherContextProviding.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace {

// Id of the settings row created when the store has none; reads take whichever row the fetch
// returns first.
const QString defaultSettingsId = QStringLiteral("default");
const QString persistenceWarning
    = QStringLiteral("Sorvane couldn't save recent activity locally \u2014 check available disk space.");
const QString pausedTitle = QStringLiteral("Monitoring paused.");
const QString pausedSubtitle = QStringLiteral("Resume when you're back \u2014 your session stays frozen until then.");

// Calibration confidence at or above which, with sensitivity not set by hand, the rhythm counts as
// personalised: 0.3 passes, 0.29 does not.
constexpr double rhythmConfidence = 0.3;

// warmingUp and inactive do not count as begun, so dailyStatistics leaves their running time out
// of the daily total.
bool sessionHasBegun(FocusSessionState state)
{
    return state == FocusSessionState::active || state == FocusSessionState::idle || state == FocusSessionState::paused;
}

// Whole seconds toward zero, 0 below one second.
qint64 wholeSeconds(double seconds)
{
    // 4.9 gives 4 and 0.7 gives 0; negative values also give 0, since they are below 1.
    return seconds < 1 ? 0 : static_cast<qint64>(std::trunc(seconds));
}

}

// Seconds between ticks for each cadence; the final return covers a value outside the enum.
double AppState::interval(TickCadence cadence)
{
    switch (cadence) {
    case TickCadence::fast:
        return 1;
    case TickCadence::normal:
        return 5;
    case TickCadence::idle:
        return 15;
    case TickCadence::dormant:
        return 60;
    }
    return 1;
}

CognitiveLoadSnapshot AppState::initialCognitiveLoad()
{
    return CognitiveLoadSnapshot { 0, CognitiveLoadLevel::fresh, std::nullopt, QStringLiteral("Fresh") };
}

// m_statisticsService is built from m_persistenceService, so that member has to be declared before
// it to be constructed first.
AppState::AppState(AppStateServices services, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_permissionsManager(std::move(services.permissionsManager))
    , m_calendarService(std::move(services.calendarService))
    , m_weatherService(std::move(services.weatherService))
    , m_metricsService(services.clock)
    , m_messagingEngine(services.clock)
    , m_launchAtLoginService(std::move(services.launchAtLoginService))
    , m_dockVisibilityService(std::move(services.dockVisibilityService))
    , m_updaterService(std::move(services.updaterService))
    , m_calibrationService(services.clock)
    , m_appCategories(services.appCategories)
    , m_workClassifier(services.appCategories)
    , m_tickTimer(std::move(services.tickTimer))
    , m_interruptService(std::move(services.interruptService))
    , m_persistenceService(services.clock)
    , m_activityMonitor(std::move(services.activityMonitor))
    , m_focusSessionService(services.clock)
    , m_recoveryService(services.clock)
    , m_statisticsService(m_persistenceService, services.clock)
    , m_recoveryTriggerEngine(AppAwareMessagingEngine(), services.clock)
    , m_menuBar(services.menuBar)
    , m_application(services.application)
    , m_appCatalog(services.appCatalog)
    , m_soundPreview(services.soundPreview)
{
    // The services live inside this object, so their callbacks cannot outlive it.
    m_focusSessionService.setOnSessionActivated(
        [this](const ActivitySnapshot& snapshot) { handleSessionActivated(snapshot); });
    // std::exchange hands the stored session row over and clears the member in one step, so later
    // ticks no longer update the ended session.
    m_focusSessionService.setOnSessionEnded([this](double duration, bool completed, SessionEndReason reason) {
        handleSessionEnded(std::exchange(m_currentStoredSession, nullptr), duration, completed, reason);
    });
    m_recoveryService.onRecoveryCompleted = [this](RecoveryType type, double planned, double completed, bool credited) {
        handleRecoveryCompleted(type, planned, completed, credited);
    };
    m_recoveryService.onPromptDelivered = [this](const RecoveryPrompt& prompt) { handlePromptDelivered(prompt); };
    // Guarded by QPointer because, by the sampling interface, this runs on a later turn of the
    // event loop, when this object may already be gone.
    m_activityMonitor->setOnNeedsEvaluation([guard = QPointer<AppState>(this)] {
        if (guard)
            guard->tick();
    });
    m_persistenceService.setOnRepeatedFailures([this] { reportPersistenceFailure(); });

    // Saves the settings volumeSaveDelayMs after the timer starts; QTimer::start on a running
    // timer restarts the delay, so only the last of a quick run of starts saves.
    m_volumeSaveTimer.setSingleShot(true);
    m_volumeSaveTimer.setTimerType(Qt::PreciseTimer);
    m_volumeSaveTimer.setInterval(volumeSaveDelayMs);
    connect(&m_volumeSaveTimer, &QTimer::timeout, this, &AppState::saveSettings);

    m_isLaunchAtLoginEnabled = m_launchAtLoginService->isEnabled();
    const bool tourCompleted
        = UserDefaults::standard().boolValue(DockVisibilityProviding::tourCompletedKey).value_or(false);
    // Until the tour is completed the app always shows in the dock, whatever the dock service
    // prefers.
    m_isShowInDockEnabled = tourCompleted ? m_dockVisibilityService->shouldShowInDock() : true;
}

AppState::~AppState() = default;

Date AppState::now() const
{
    return m_clock.now();
}

// ---------------------------------------------------------------------------------------------------
// Start and stop

void AppState::start(ModelContext& modelContext)
{
    // A second call does nothing; m_isStarted is also what lets scheduleTickTimer run.
    if (m_isStarted)
        return;
    m_isStarted = true;
    // Kept by pointer, so the context must outlive the monitoring; the loads and saves check it
    // before use.
    m_modelContext = &modelContext;
    m_metricsService.setModelContext(&modelContext);
    // Settings, today's totals and a saved pause are all loaded before the monitor starts, so the
    // first tick already sees the restored state.
    m_metricsService.load();
    loadSettings();
    loadToday();
    restoreMonitoringPause();
    m_activityMonitor->start();
    assign(m_isGlobalMonitoringActive, m_activityMonitor->isGlobalMonitoringActive(),
        &AppState::isGlobalMonitoringActiveChanged);
    scheduleTickTimer(m_tickCadence);
    updateMenuBarTooltip();

    const QPointer<AppState> guard(this);
    // Notification buttons route to taking a break or snoozing; the guard makes a click that
    // arrives after this object is gone do nothing.
    m_interruptService->notificationDeliverer().setActionHandlers(
        [guard] {
            if (guard)
                guard->handleTakeBreakAction();
        },
        [guard] {
            if (guard)
                guard->snoozePrompt();
        });
}

void AppState::performDeferredStartup()
{
    // Runs once per object; later calls return at once.
    if (m_didCompleteDeferredStartup)
        return;
    m_didCompleteDeferredStartup = true;

    refreshCalibration(true);
    m_updaterService->start();
    m_updaterService->checkInBackgroundIfDue();
    // Prunes stored history to historyRetentionDays, only once start has supplied a model context.
    if (m_modelContext)
        m_persistenceService.pruneHistory(historyRetentionDays, *m_modelContext);

    // One after another: notification permission (never asking), calendar access (asked once per run),
    // then the weather slot.
    const QPointer<AppState> guard(this);
    m_interruptService->notificationDeliverer().refreshPermissionState([guard] {
        if (!guard)
            return;
        guard->m_calendarService->refresh([guard] {
            if (!guard)
                return;
            guard->m_weatherService->refresh({});
        });
    });
}

void AppState::stopMonitoring()
{
    if (m_isStopped)
        return;
    // m_isStopped also stops scheduleTickTimer from bringing the timer back, so a later cadence
    // change cannot restart ticking.
    m_isStopped = true;
    m_tickTimer->stop();
    // The running session ends with the manual reason before the monitor stops.
    m_focusSessionService.end(SessionEndReason::manual);
    m_activityMonitor->stop();
}

void AppState::reportPersistenceFailure()
{
    // Reached through the persistence service's repeated-failure callback; publishes the same
    // fixed warning each time.
    assign(m_persistenceErrorMessage, std::optional<QString>(persistenceWarning),
        &AppState::persistenceErrorMessageChanged);
}

DailyStatistics AppState::dailyStatistics() const
{
    // A running session's time is added to the stored total: 1200 stored plus 300 running gives
    // 1500; a session not yet begun adds 0.
    const double running = sessionHasBegun(m_sessionState) ? m_currentSessionDuration : 0;
    return DailyStatistics { m_dailyFocusTime + running, running, m_breaksTaken, m_recoveryScore, m_cognitiveLoad,
        m_recommendedAction, m_activityMonitor->snapshot().isPassivelyPresent };
}

// ---------------------------------------------------------------------------------------------------
// Loads

Result<std::shared_ptr<StoredSettings>, StoreError> AppState::fetchSettingsRow() const
{
    // Three outcomes: the store's error, an empty pointer when there is no row, or the first row
    // fetched.
    auto rows = m_modelContext->fetch<StoredSettings>();
    if (!rows)
        return rows.error();
    if (rows->empty())
        return std::shared_ptr<StoredSettings>();
    return rows->front();
}

void AppState::loadSettings()
{
    if (!m_modelContext)
        return;
    auto fetched = fetchSettingsRow();
    if (!fetched) {
        // Never replace the user's row with defaults: carry on with what is published.
        qCWarning(
            lcPersistence, "Could not read the settings: %s", qUtf8Printable(fetched.error().localizedDescription()));
    } else if (const std::shared_ptr<StoredSettings>& row = *fetched) {
        assign(m_monitoredApps, row->monitoredApps(), &AppState::monitoredAppsChanged);
        assign(m_personality, row->personality(), &AppState::personalityChanged);
        assign(m_sensitivityPreset, row->sensitivityPreset(), &AppState::sensitivityPresetChanged);
        m_calibrationAdjustment = CalibrationService::storedAdjustment(*row);
        assign(m_isRhythmPersonalized,
            !row->sensitivityIsManual && m_calibrationAdjustment.confidence >= rhythmConfidence,
            &AppState::isRhythmPersonalizedChanged);
        assign(
            m_criticalAlertSoundEnabled, row->criticalAlertSoundEnabled, &AppState::criticalAlertSoundEnabledChanged);
        assign(m_criticalAlertSound, row->criticalAlertSound(), &AppState::criticalAlertSoundChanged);
        // A stored volume outside the allowed range is clamped before it is published.
        assign(m_criticalAlertVolume, std::clamp(row->criticalAlertVolume, minimumAlertVolume, maximumAlertVolume),
            &AppState::criticalAlertVolumeChanged);
        assign(m_systemNotificationBackup, row->systemNotificationBackup, &AppState::systemNotificationBackupChanged);
        mergeMissingDefaultApps();
    } else {
        auto created = std::make_shared<StoredSettings>(defaultSettingsId, MessagePersonality::coach,
            MonitoredApp::defaultApps(), std::nullopt, SensitivityPreset::balanced);
        m_modelContext->insert(created);
        // A failure is counted by the persistence service; the row stays pending in the context.
        (void)m_persistenceService.save(*m_modelContext, QStringLiteral("initial settings"));
        assign(m_monitoredApps, created->monitoredApps(), &AppState::monitoredAppsChanged);
        assign(m_personality, created->personality(), &AppState::personalityChanged);
        assign(m_sensitivityPreset, created->sensitivityPreset(), &AppState::sensitivityPresetChanged);
    }
    // Runs after every branch, including a failed read.
    startMonitoredAppsScan();
}

void AppState::loadToday()
{
    if (!m_modelContext)
        return;
    // Recorded before loading, so tick can compare it with the current day key and reload when the
    // day changes.
    m_loadedDayKey = StatisticsService::dayKey(now());
    const TodaySummary summary = m_statisticsService.loadTodaySummary(*m_modelContext);
    assign(m_dailyFocusTime, summary.focusSeconds, &AppState::dailyFocusTimeChanged);
    // Today's totals go into the recovery service; syncRecoveryState then copies them to the
    // published properties.
    m_recoveryService.breaksTaken = static_cast<int>(summary.breaksTaken);
    m_recoveryService.recoveryScore = static_cast<int>(summary.recoveryScore);
    if (summary.lastBreakAt)
        m_recoveryService.lastBreakAt = *summary.lastBreakAt;
    m_recoveryService.focusAnchorAt = summary.focusAnchorAt;
    resetCycleIfStale(summary.lastUpdatedAt);
    syncRecoveryState();
}

void AppState::restoreMonitoringPause()
{
    const MonitoringPausePersistence::State saved = MonitoringPausePersistence::load();
    if (!saved.isActive)
        return;
    // A saved pause whose end has passed is cleared on disk and not restored; a pause with no end
    // stays until resumed.
    if (saved.pausedUntil && now() >= *saved.pausedUntil) {
        MonitoringPausePersistence::save(false, std::nullopt);
        return;
    }
    assign(m_isMonitoringPaused, true, &AppState::isMonitoringPausedChanged);
    assign(m_monitoringPausedUntil, saved.pausedUntil, &AppState::monitoringPausedUntilChanged);
    // Paused rather than ended, so resumeMonitoring can carry on with the same session.
    m_focusSessionService.pause();
    publishSessionFromService();
}

void AppState::publishSessionFromService()
{
    assign(m_sessionState, m_focusSessionService.state(), &AppState::sessionStateChanged);
    assign(m_currentSessionDuration, m_focusSessionService.currentDuration(), &AppState::currentSessionDurationChanged);
}

// ---------------------------------------------------------------------------------------------------
// Tooltip

MenuBarTooltipState AppState::menuBarTooltipState() const
{
    // The order sets priority: paused, then a running break, then idle when no session is active,
    // else focus time.
    if (m_isMonitoringPaused)
        return MenuBarTooltipState::monitoringPaused();
    if (m_activeRecovery)
        return MenuBarTooltipState::recovery(m_activeRecovery->type, wholeSeconds(m_activeRecovery->remaining));
    if (m_sessionState != FocusSessionState::active)
        return MenuBarTooltipState::idle(m_cognitiveLoad.level);
    return MenuBarTooltipState::focus(wholeSeconds(m_currentSessionDuration));
}

void AppState::updateMenuBarTooltip()
{
    const MenuBarTooltipState state = menuBarTooltipState();
    QString text;
    // The text is rebuilt only when the state differs from the cached one; states built from whole
    // seconds let ticks inside the same second reuse it.
    if (m_menuBarTooltipCache && m_menuBarTooltipCache->state == state) {
        text = m_menuBarTooltipCache->string;
    } else {
        text = state.text();
        m_menuBarTooltipCache = TooltipCache { state, text };
    }
    const std::optional<RecoveryType> recoveryType
        = m_activeRecovery ? std::optional<RecoveryType>(m_activeRecovery->type) : std::nullopt;
    m_menuBarPresentation.update(m_cognitiveLoad.level, recoveryType, text);
}

// ---------------------------------------------------------------------------------------------------
// The main loop

void AppState::tick()
{
    // Nothing inside a tick waits, so a tick requested while one runs can only come from a callback of
    // this one; it is dropped rather than nested.
    if (m_isTicking)
        return;
    // Restores m_isTicking on every return path, including the early return while paused.
    const QScopedValueRollback<bool> ticking(m_isTicking, true);

    m_activityMonitor->sample();
    const ActivitySnapshot snapshot = m_activityMonitor->snapshot();
    assign(m_isGlobalMonitoringActive, m_activityMonitor->isGlobalMonitoringActive(),
        &AppState::isGlobalMonitoringActiveChanged);

    // Rests and idle credit are handled even while paused; creditIdleBreak checks the pause
    // itself.
    processPendingRest();
    creditIdleBreak(snapshot);

    // Also true before the first load, when no day key has been recorded.
    if (!m_loadedDayKey || *m_loadedDayKey != StatisticsService::dayKey(now()))
        loadToday();

    checkPauseExpiry();
    if (m_isMonitoringPaused) {
        tickWhilePaused(snapshot);
        return;
    }

    const std::optional<AppCategory> classification = m_workClassifier.classify(
        snapshot.foregroundBundleID, m_sessionState, disabledMonitoredBundleIDs(), enabledMonitoredBundleIDs(), now());
    const SessionTimings profile = SmartWorkClassifier::sessionTimings(snapshot.foregroundBundleID);
    m_focusSessionService.update(snapshot, classification, profile);
    assign(m_sessionState, m_focusSessionService.state(), &AppState::sessionStateChanged);

    const double duration = m_focusSessionService.currentDuration();
    const qint64 second = static_cast<qint64>(std::trunc(duration));
    // Publishes only when the whole second changes: 12.2 then 12.9 publish once, 13.1 publishes
    // again.
    if (second != m_lastPublishedSessionSecond) {
        m_lastPublishedSessionSecond = second;
        assign(m_currentSessionDuration, duration, &AppState::currentSessionDurationChanged);
    }

    HistoryRecording::updateFocusSession(m_currentStoredSession, duration, m_cognitiveLoad.score);
    m_sessionAppUsageTracker.tick(snapshot, m_sessionState, now());
    evaluate();

    if (m_recoveryService.activeRecovery) {
        ActiveRecoverySession& recovery = *m_recoveryService.activeRecovery;
        // One second per tick whatever the cadence; updateTickCadence keeps ticks at 1 second
        // while a break runs, so the countdown follows real time. Reaching 0 calls
        // endRecovery(true) instead of syncing.
        recovery.remaining = std::max(0.0, recovery.remaining - 1);
        if (recovery.remaining != 0)
            syncRecoveryState();
        else
            endRecovery(true);
    }

    updateTickCadence(snapshot);
}

void AppState::updateTickCadence(const std::optional<ActivitySnapshot>& snapshot)
{
    // With no snapshot given, the monitor's latest one is read, as pause and resume do.
    const ActivitySnapshot& activity = snapshot ? *snapshot : m_activityMonitor->snapshot();
    TickCadence cadence = TickCadence::idle;
    // The first matching branch wins: a focus session or a break ticks every 1 s, warming up every
    // 5 s, paused, locked or sleeping every 60 s, an active user every 5 s, anything else every 15
    // s.
    if (m_sessionState == FocusSessionState::active || m_recoveryService.activeRecovery)
        cadence = TickCadence::fast;
    else if (m_sessionState == FocusSessionState::warmingUp)
        cadence = TickCadence::normal;
    else if (m_sessionState == FocusSessionState::paused || activity.isScreenLocked || activity.isSystemSleeping)
        cadence = TickCadence::dormant;
    else if (activity.isUserActive)
        cadence = TickCadence::normal;

    // The timer restarts only when the cadence changes, so a steady state keeps its running
    // schedule.
    if (cadence != m_tickCadence)
        scheduleTickTimer(cadence);
}

void AppState::scheduleTickTimer(TickCadence cadence)
{
    // The timer runs from start to stop only; an action before or after that must not bring it up.
    if (!m_isStarted || m_isStopped)
        return;
    m_tickTimer->stop();
    m_tickCadence = cadence;
    const double seconds = interval(cadence);
    // Tolerance scales with the interval, so slower cadences allow proportionally more slack.
    m_tickTimer->start(seconds, tickToleranceShare * seconds, [guard = QPointer<AppState>(this)] {
        // Each firing queues the tick and returns; a late firing after the state is gone does nothing.
        if (!guard)
            return;
        // Queued, so the tick runs from the event loop and not inside the timer's callback.
        QMetaObject::invokeMethod(
            guard.data(),
            [guard] {
                if (guard)
                    guard->tick();
            },
            Qt::QueuedConnection);
    });
}

void AppState::processPendingRest()
{
    const std::optional<double> rest = m_activityMonitor->takePendingRestDuration();
    // Missing, zero, negative and NaN rests are ignored; !(x > 0) is also true for NaN.
    if (!rest || !(*rest > 0))
        return;
    const Date current = now();
    // A long rest ends the session and starts a new cycle with no passive time; a shorter one is
    // passed to shiftFocusAnchor instead.
    if (*rest >= longRestSeconds) {
        m_focusSessionService.end(SessionEndReason::lockOrSleep);
        m_recoveryService.resetCycle(current);
        m_passiveFocusTracker.accumulatedPassiveSeconds = 0;
    } else {
        m_recoveryService.shiftFocusAnchor(*rest, current);
    }
    // Either way a grace period of returnGraceSeconds follows the return.
    m_postReturnModalGraceUntil = current + returnGraceSeconds;
    syncRecoveryState();
    recordDailySummary();
}

void AppState::creditIdleBreak(const ActivitySnapshot& snapshot)
{
    if (m_isMonitoringPaused)
        return;
    // Credit needs idleCreditSeconds with no input and no passive presence, and a current cycle at
    // least that long, so a break just after one is not credited twice.
    if (snapshot.hasRecentInput || snapshot.isPassivelyPresent)
        return;
    const Date current = now();
    if (current - snapshot.lastActivityAt < idleCreditSeconds)
        return;
    const Date cycleStart = m_recoveryService.cycleStart(m_focusSessionService.sessionStartedAt());
    // max with 0 keeps a cycle start later than now from giving a negative length.
    if (std::max(0.0, current - cycleStart) < idleCreditSeconds)
        return;
    m_recoveryService.resetCycle(current);
    m_postReturnModalGraceUntil = current + returnGraceSeconds;
    syncRecoveryState();
}

void AppState::checkPauseExpiry()
{
    if (m_isMonitoringPaused && m_monitoringPausedUntil && now() >= *m_monitoringPausedUntil)
        resumeMonitoring();
}

void AppState::tickWhilePaused(const ActivitySnapshot& snapshot)
{
    const FocusSessionState state = m_focusSessionService.state();
    // Any state other than inactive or paused is paused again, so a session cannot start running
    // during a pause.
    if (state != FocusSessionState::inactive && state != FocusSessionState::paused)
        m_focusSessionService.pause();
    publishSessionFromService();
    applyPausedDashboard();
    updateTickCadence(snapshot);
}

// ---------------------------------------------------------------------------------------------------
// Monitoring pause

void AppState::pauseMonitoring(std::optional<Date> until, bool endSession)
{
    // endSession ends the session and starts a fresh cycle; otherwise the session is only frozen
    // for resume.
    if (endSession) {
        m_focusSessionService.end(SessionEndReason::userPaused);
        m_recoveryService.resetCycle(now());
        m_passiveFocusTracker.accumulatedPassiveSeconds = 0;
    } else {
        m_focusSessionService.pause();
    }
    assign(m_isMonitoringPaused, true, &AppState::isMonitoringPausedChanged);
    assign(m_monitoringPausedUntil, until, &AppState::monitoringPausedUntilChanged);
    // Persisted so restoreMonitoringPause can bring the pause back after a restart.
    MonitoringPausePersistence::save(true, until);

    // The prompt is settled first, so that the window going away finds nothing left to dismiss.
    if (m_activePrompt)
        dismissPrompt();
    m_interruptService->windowPresenter().dismiss();

    publishSessionFromService();
    syncRecoveryState();
    updateMenuBarTooltip();
    updateTickCadence();
}

void AppState::resumeMonitoring()
{
    if (!m_isMonitoringPaused)
        return;
    assign(m_isMonitoringPaused, false, &AppState::isMonitoringPausedChanged);
    assign(m_monitoringPausedUntil, std::optional<Date>(), &AppState::monitoringPausedUntilChanged);
    MonitoringPausePersistence::save(false, std::nullopt);
    // Resumes the session frozen by pauseMonitoring or restoreMonitoringPause.
    m_focusSessionService.resume();
    publishSessionFromService();
    syncRecoveryState();
    updateMenuBarTooltip();
    updateTickCadence();
}

void AppState::applyPausedDashboard()
{
    assign(m_dashboardMoment, DashboardMoment::idle, &AppState::dashboardMomentChanged);
    assign(m_dashboardTitle, pausedTitle, &AppState::dashboardTitleChanged);
    assign(m_dashboardSubtitle, pausedSubtitle, &AppState::dashboardSubtitleChanged);
    updateMenuBarTooltip();
}

// ---------------------------------------------------------------------------------------------------
// Break cycle

void AppState::syncRecoveryState()
{
    auto breakType = [](const std::optional<ActiveRecoverySession>& recovery) {
        return recovery ? std::optional<RecoveryType>(recovery->type) : std::nullopt;
    };
    // Compared before the assigns below overwrite m_activeRecovery; only the type is compared, so
    // a countdown change alone does not refresh the tooltip here.
    const bool breakStartedOrEnded = breakType(m_activeRecovery) != breakType(m_recoveryService.activeRecovery);
    assign(m_activePrompt, m_recoveryService.activePrompt, &AppState::activePromptChanged);
    assign(m_activeRecovery, m_recoveryService.activeRecovery, &AppState::activeRecoveryChanged);
    assign(m_breaksTaken, m_recoveryService.breaksTaken, &AppState::breaksTakenChanged);
    assign(m_recoveryScore, m_recoveryService.recoveryScore, &AppState::recoveryScoreChanged);
    // The status item shows the break's symbol and countdown; waiting for the next evaluation would
    // leave a finished break on it for up to a minute.
    if (breakStartedOrEnded)
        updateMenuBarTooltip();
}

void AppState::refreshCalibration(bool force)
{
    if (!m_modelContext)
        return;
    auto fetched = fetchSettingsRow();
    // A read error and a missing row both skip calibration.
    if (!fetched || !*fetched)
        return;
    StoredSettings& row = **fetched;
    m_calibrationAdjustment = m_calibrationService.currentAdjustment(row, *m_modelContext, force);
    // Same rule as in loadSettings, so the flag agrees whichever path set it last.
    assign(m_isRhythmPersonalized, !row.sensitivityIsManual && m_calibrationAdjustment.confidence >= rhythmConfidence,
        &AppState::isRhythmPersonalizedChanged);
    evaluate();
}

// ---------------------------------------------------------------------------------------------------
// Settings

void AppState::saveSettings()
{
    if (!m_modelContext)
        return;
    auto fetched = fetchSettingsRow();
    if (!fetched) {
        // Saving defaults over an unreadable row would wipe the calibration; the next change tries again.
        qCWarning(lcPersistence, "Settings not saved, the row could not be read: %s",
            qUtf8Printable(fetched.error().localizedDescription()));
        return;
    }
    std::shared_ptr<StoredSettings> row = *fetched;
    // A missing row is recreated with defaults and then overwritten by the current values, so what
    // is saved matches what is published.
    if (!row) {
        row = std::make_shared<StoredSettings>(defaultSettingsId, MessagePersonality::coach,
            MonitoredApp::defaultApps(), std::nullopt, SensitivityPreset::balanced);
        m_modelContext->insert(row);
    }
    row->setMonitoredApps(m_monitoredApps);
    row->setPersonality(m_personality);
    // Stored as its raw value in the row's field.
    row->sensitivityPresetRawValue = rawValue(m_sensitivityPreset);
    row->criticalAlertSoundEnabled = m_criticalAlertSoundEnabled;
    row->setCriticalAlertSound(m_criticalAlertSound);
    row->criticalAlertVolume = m_criticalAlertVolume;
    row->systemNotificationBackup = m_systemNotificationBackup;
    (void)m_persistenceService.save(*m_modelContext, QStringLiteral("settings"));
}

void AppState::resetCycleIfStale(std::optional<Date> lastUpdatedAt)
{
    // With no last update nothing resets; otherwise a gap of staleCycleSeconds or more starts a
    // new cycle and clears passive time.
    if (!lastUpdatedAt || now() - *lastUpdatedAt < staleCycleSeconds)
        return;
    m_recoveryService.resetCycle(now());
    m_passiveFocusTracker.accumulatedPassiveSeconds = 0;
}

// ---------------------------------------------------------------------------------------------------
// Setters of the properties the views write directly

void AppState::setIsGlobalMonitoringActive(bool value)
{
    // Like the setters below, it only publishes the value; none of them saves or re-evaluates.
    assign(m_isGlobalMonitoringActive, value, &AppState::isGlobalMonitoringActiveChanged);
}

void AppState::setPersonality(MessagePersonality value)
{
    assign(m_personality, value, &AppState::personalityChanged);
}

void AppState::setIsPopoverContentMounted(bool value)
{
    assign(m_isPopoverContentMounted, value, &AppState::isPopoverContentMountedChanged);
}

void AppState::setCriticalAlertSoundEnabled(bool value)
{
    assign(m_criticalAlertSoundEnabled, value, &AppState::criticalAlertSoundEnabledChanged);
}

void AppState::setSystemNotificationBackup(bool value)
{
    assign(m_systemNotificationBackup, value, &AppState::systemNotificationBackupChanged);
}

void AppState::setShowSupportThankYou(bool value)
{
    assign(m_showSupportThankYou, value, &AppState::showSupportThankYouChanged);
}
