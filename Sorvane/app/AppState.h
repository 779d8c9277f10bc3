#pragma once

#include "app/ActiveRecoverySession.h"
#include "app/AppStateServices.h"
#include "app/DailyStatistics.h"
#include "app/MenuBarPresentation.h"
#include "app/MenuBarTooltipState.h"
#include "app/MonitoredAppsPartition.h"
#include "app/RecoveryService.h"
#include "engines/CalibrationService.h"
#include "engines/CognitiveLoadEngine.h"
#include "engines/DashboardMoment.h"
#include "engines/MessagingEngine.h"
#include "engines/RecoveryTriggerEngine.h"
#include "engines/SmartWorkClassifier.h"
#include "model/ActivitySnapshot.h"
#include "model/CognitiveLoadSnapshot.h"
#include "model/CriticalAlertSound.h"
#include "model/Date.h"
#include "model/FocusSessionState.h"
#include "model/MessagePersonality.h"
#include "model/MonitoredApp.h"
#include "model/RecoveryPrompt.h"
#include "model/ReflectionOutcome.h"
#include "model/Result.h"
#include "model/SensitivityPreset.h"
#include "persistence/PersistenceService.h"
#include "persistence/StatisticsService.h"
#include "persistence/StoreError.h"
#include "persistence/WatchConnectivityService.h"
#include "sensing/FocusSessionService.h"
#include "sensing/PassiveFocusTracker.h"
#include "sensing/SessionAppUsageTracker.h"
#include "sensing/SessionEndReason.h"
#include "services/MetricsService.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <memory>
#include <optional>

class ModelContext;
struct CalendarContext;
class StoredFocusSession;
class StoredSettings;

// The application's one state object. It owns every service and engine, runs the tick loop and the
// break cycle, publishes everything the views show and offers the actions they call. Every published
// property announces a change through its NOTIFY signal, and only a real change. Lives on the GUI thread.
class AppState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(FocusSessionState sessionState READ sessionState NOTIFY sessionStateChanged)
    Q_PROPERTY(double currentSessionDuration READ currentSessionDuration NOTIFY currentSessionDurationChanged)
    Q_PROPERTY(double dailyFocusTime READ dailyFocusTime NOTIFY dailyFocusTimeChanged)
    Q_PROPERTY(int breaksTaken READ breaksTaken NOTIFY breaksTakenChanged)
    Q_PROPERTY(int recoveryScore READ recoveryScore NOTIFY recoveryScoreChanged)
    Q_PROPERTY(CognitiveLoadSnapshot cognitiveLoad READ cognitiveLoad NOTIFY cognitiveLoadChanged)
    Q_PROPERTY(QString recommendedAction READ recommendedAction NOTIFY recommendedActionChanged)
    Q_PROPERTY(DashboardMoment dashboardMoment READ dashboardMoment NOTIFY dashboardMomentChanged)
    Q_PROPERTY(QString dashboardTitle READ dashboardTitle NOTIFY dashboardTitleChanged)
    Q_PROPERTY(QString dashboardSubtitle READ dashboardSubtitle NOTIFY dashboardSubtitleChanged)
    Q_PROPERTY(std::optional<RecoveryPrompt> activePrompt READ activePrompt NOTIFY activePromptChanged)
    Q_PROPERTY(std::optional<ActiveRecoverySession> activeRecovery READ activeRecovery NOTIFY activeRecoveryChanged)
    Q_PROPERTY(bool isGlobalMonitoringActive READ isGlobalMonitoringActive WRITE setIsGlobalMonitoringActive NOTIFY
            isGlobalMonitoringActiveChanged)
    Q_PROPERTY(bool isMonitoringPaused READ isMonitoringPaused NOTIFY isMonitoringPausedChanged)
    Q_PROPERTY(std::optional<Date> monitoringPausedUntil READ monitoringPausedUntil NOTIFY monitoringPausedUntilChanged)
    Q_PROPERTY(QList<MonitoredApp> monitoredApps READ monitoredApps NOTIFY monitoredAppsChanged)
    Q_PROPERTY(std::optional<MonitoredAppsPartition> monitoredAppsPartition READ monitoredAppsPartition NOTIFY
            monitoredAppsPartitionChanged)
    Q_PROPERTY(MessagePersonality personality READ personality WRITE setPersonality NOTIFY personalityChanged)
    Q_PROPERTY(SensitivityPreset sensitivityPreset READ sensitivityPreset NOTIFY sensitivityPresetChanged)
    Q_PROPERTY(bool isRhythmPersonalized READ isRhythmPersonalized NOTIFY isRhythmPersonalizedChanged)
    Q_PROPERTY(bool showReflectionPrompt READ showReflectionPrompt NOTIFY showReflectionPromptChanged)
    Q_PROPERTY(std::optional<RecoveryType> lastCompletedRecoveryType READ lastCompletedRecoveryType NOTIFY
            lastCompletedRecoveryTypeChanged)
    Q_PROPERTY(bool isLaunchAtLoginEnabled READ isLaunchAtLoginEnabled NOTIFY isLaunchAtLoginEnabledChanged)
    Q_PROPERTY(std::optional<QString> launchAtLoginErrorMessage READ launchAtLoginErrorMessage NOTIFY
            launchAtLoginErrorMessageChanged)
    Q_PROPERTY(std::optional<QString> persistenceErrorMessage READ persistenceErrorMessage NOTIFY
            persistenceErrorMessageChanged)
    Q_PROPERTY(bool isShowInDockEnabled READ isShowInDockEnabled NOTIFY isShowInDockEnabledChanged)
    Q_PROPERTY(bool isPopoverPanelVisible READ isPopoverPanelVisible NOTIFY isPopoverPanelVisibleChanged)
    Q_PROPERTY(bool isPopoverContentMounted READ isPopoverContentMounted WRITE setIsPopoverContentMounted NOTIFY
            isPopoverContentMountedChanged)
    Q_PROPERTY(bool criticalAlertSoundEnabled READ criticalAlertSoundEnabled WRITE setCriticalAlertSoundEnabled NOTIFY
            criticalAlertSoundEnabledChanged)
    Q_PROPERTY(CriticalAlertSound criticalAlertSound READ criticalAlertSound NOTIFY criticalAlertSoundChanged)
    Q_PROPERTY(double criticalAlertVolume READ criticalAlertVolume NOTIFY criticalAlertVolumeChanged)
    Q_PROPERTY(bool systemNotificationBackup READ systemNotificationBackup WRITE setSystemNotificationBackup NOTIFY
            systemNotificationBackupChanged)
    Q_PROPERTY(bool showSupportThankYou READ showSupportThankYou WRITE setShowSupportThankYou NOTIFY
            showSupportThankYouChanged)

public:
    // The timer interval of the main loop, in seconds.
    enum class TickCadence { fast, normal, idle, dormant };
    static double interval(TickCadence cadence);
    static constexpr double tickToleranceShare = 0.15;

    static constexpr double longRestSeconds = 900;
    static constexpr double idleCreditSeconds = 900;
    static constexpr double returnGraceSeconds = 540;
    static constexpr double staleCycleSeconds = 900;
    static constexpr int historyRetentionDays = 180;
    static constexpr double notificationSnoozeSeconds = 900;
    static constexpr double meaningfulSwitchWindowSeconds = 3600;
    static constexpr double minimumAlertVolume = 0.1;
    static constexpr double maximumAlertVolume = 1.0;
    // The alert volume is saved once the slider has rested this long.
    static constexpr int volumeSaveDelayMs = 250;
    // How far ahead the prompt decision looks for a meeting.
    static constexpr int calendarHorizonMinutes = 30;

    explicit AppState(AppStateServices services, QObject* parent = nullptr);
    ~AppState() override;

    // Keeps the store's main context, loads counters, settings, today's state and a saved pause, starts
    // the activity monitor and the tick timer. Once per run.
    void start(ModelContext& modelContext);
    // Calibration, update check, history pruning, then permission, calendar and weather refreshes. Runs
    // once; later calls do nothing.
    void performDeferredStartup();
    // Stops the timer, ends the focus session (recording it) and stops the activity monitor. Nothing
    // restarts it in the same run; a second call does nothing.
    void stopMonitoring();

    void loadSettings();
    void loadToday();
    void restoreMonitoringPause();
    void updateMenuBarTooltip();
    void reportPersistenceFailure();
    DailyStatistics dailyStatistics() const;
    MenuBarTooltipState menuBarTooltipState() const;

    // --- The main loop ---
    void tick();
    // Chooses the cadence from the session, the break and the activity (the monitor's latest snapshot
    // when none is given); the timer is rebuilt only when the cadence changes.
    void updateTickCadence(const std::optional<ActivitySnapshot>& snapshot = std::nullopt);
    void scheduleTickTimer(TickCadence cadence);
    void processPendingRest();
    void creditIdleBreak(const ActivitySnapshot& snapshot);
    void checkPauseExpiry();
    void tickWhilePaused(const ActivitySnapshot& snapshot);
    TickCadence tickCadence() const { return m_tickCadence; }

    // The decision step: scores the load, publishes the dashboard and the recommended action, delivers a
    // due prompt and lets the recovery score decay under sustained overload.
    void evaluate();

    // --- Monitoring pause ---
    void pauseMonitoring(std::optional<Date> until, bool endSession);
    void resumeMonitoring();
    void applyPausedDashboard();

    // --- The break cycle as the tick, the pause and the windows drive it ---
    void syncRecoveryState();
    // Puts a prompt the evaluation step delivered in front of the user and counts the delivery.
    void handlePromptDelivered(const RecoveryPrompt& prompt);
    // The notification's take-break action: shows the open prompt when no window does, then accepts.
    void handleTakeBreakAction();
    void acceptPrompt();
    // "Later": notifications are held back for 900 s.
    void snoozePrompt();
    // Counts a dismissal and records the open prompt as passed; the window is left alone.
    void dismissPrompt();
    void dismissPromptAndCloseInterrupt();
    // A break of the type's default length; one already running is ended first.
    void startRecovery(RecoveryType type);
    // `closeWindow` is false when the window itself is closing.
    void endRecovery(bool completedFully, bool closeWindow = true);
    // The prompt window went away by the user's hand. It settles only what it hosted: the prompt with
    // this id while still open, or the break started from it; anything AppState already settled, or
    // started on its own since, is left alone.
    void interruptWindowDidClose(const QUuid& promptID);
    void presentReflectionPrompt(RecoveryType type);
    // The answer to the after-break question; without a break to answer for it does nothing.
    void submitReflection(ReflectionOutcome outcome);
    void saveReflection(RecoveryType type, ReflectionOutcome outcome);
    void refreshCalibration(bool force);

    // --- Recording ---
    void handleSessionActivated(const ActivitySnapshot& snapshot);
    void handleSessionEnded(
        const std::shared_ptr<StoredFocusSession>& session, double duration, bool completed, SessionEndReason reason);
    void handleRecoveryCompleted(RecoveryType type, double planned, double completed, bool credited);
    void recordDailySummary();
    void applyIdleReturn();
    // Remembers a switch of the frontmost application that leaves the work context; the list keeps the
    // last hour and is trimmed only when a switch is added.
    void recordMeaningfulAppSwitch(const std::optional<QString>& bundleID);
    int meaningfulAppSwitchCount() const { return int(m_meaningfulAppSwitchTimestamps.size()); }

    // --- Settings ---
    void saveSettings();
    void resetCycleIfStale(std::optional<Date> lastUpdatedAt);
    void selectSensitivityPreset(SensitivityPreset preset);
    // Publishes at once (limited to 0.1...1); saves once the value has rested for a quarter second.
    void setCriticalAlertVolume(double volume);
    void setCriticalAlertSound(CriticalAlertSound sound);
    void setLaunchAtLogin(bool enabled);
    void applyLaunchAtLoginResult(bool succeeded, bool requested);
    void setShowInDock(bool show);
    void setPopoverPanelVisible(bool visible);

    // --- Monitored apps ---
    void toggleMonitoredApp(const QString& bundleIdentifier);
    // Adds an app picked by the user, unless its bundle is listed already.
    void updateMonitoredApp(const MonitoredApp& app);
    void mergeMissingDefaultApps();
    void startMonitoredAppsScan();
    // Splits the list into installed and other apps, one catalog answer at a time, and publishes the
    // result; an unchanged list is not scanned again.
    void refreshMonitoredAppsPartition();
    QSet<QString> enabledMonitoredBundleIDs() const;
    QSet<QString> disabledMonitoredBundleIDs() const;

    // --- Published state ---
    FocusSessionState sessionState() const { return m_sessionState; }
    double currentSessionDuration() const { return m_currentSessionDuration; }
    double dailyFocusTime() const { return m_dailyFocusTime; }
    int breaksTaken() const { return m_breaksTaken; }
    int recoveryScore() const { return m_recoveryScore; }
    const CognitiveLoadSnapshot& cognitiveLoad() const { return m_cognitiveLoad; }
    const QString& recommendedAction() const { return m_recommendedAction; }
    DashboardMoment dashboardMoment() const { return m_dashboardMoment; }
    const QString& dashboardTitle() const { return m_dashboardTitle; }
    const QString& dashboardSubtitle() const { return m_dashboardSubtitle; }
    const std::optional<RecoveryPrompt>& activePrompt() const { return m_activePrompt; }
    const std::optional<ActiveRecoverySession>& activeRecovery() const { return m_activeRecovery; }
    bool isGlobalMonitoringActive() const { return m_isGlobalMonitoringActive; }
    bool isMonitoringPaused() const { return m_isMonitoringPaused; }
    const std::optional<Date>& monitoringPausedUntil() const { return m_monitoringPausedUntil; }
    const QList<MonitoredApp>& monitoredApps() const { return m_monitoredApps; }
    const std::optional<MonitoredAppsPartition>& monitoredAppsPartition() const { return m_monitoredAppsPartition; }
    MessagePersonality personality() const { return m_personality; }
    SensitivityPreset sensitivityPreset() const { return m_sensitivityPreset; }
    bool isRhythmPersonalized() const { return m_isRhythmPersonalized; }
    bool showReflectionPrompt() const { return m_showReflectionPrompt; }
    const std::optional<RecoveryType>& lastCompletedRecoveryType() const { return m_lastCompletedRecoveryType; }
    bool isLaunchAtLoginEnabled() const { return m_isLaunchAtLoginEnabled; }
    const std::optional<QString>& launchAtLoginErrorMessage() const { return m_launchAtLoginErrorMessage; }
    const std::optional<QString>& persistenceErrorMessage() const { return m_persistenceErrorMessage; }
    bool isShowInDockEnabled() const { return m_isShowInDockEnabled; }
    bool isPopoverPanelVisible() const { return m_isPopoverPanelVisible; }
    bool isPopoverContentMounted() const { return m_isPopoverContentMounted; }
    bool criticalAlertSoundEnabled() const { return m_criticalAlertSoundEnabled; }
    CriticalAlertSound criticalAlertSound() const { return m_criticalAlertSound; }
    double criticalAlertVolume() const { return m_criticalAlertVolume; }
    bool systemNotificationBackup() const { return m_systemNotificationBackup; }
    bool showSupportThankYou() const { return m_showSupportThankYou; }

    void setIsGlobalMonitoringActive(bool value);
    void setPersonality(MessagePersonality value);
    void setIsPopoverContentMounted(bool value);
    void setCriticalAlertSoundEnabled(bool value);
    void setSystemNotificationBackup(bool value);
    void setShowSupportThankYou(bool value);

    // --- Services ---
    MenuBarPresentation& menuBarPresentation() { return m_menuBarPresentation; }
    RecoveryService& recoveryService() { return m_recoveryService; }
    const RecoveryService& recoveryService() const { return m_recoveryService; }
    MetricsService& metricsService() { return m_metricsService; }
    FocusSessionService& focusSessionService() { return m_focusSessionService; }
    ActivitySampling& activityMonitor() { return *m_activityMonitor; }
    InterruptService& interruptService() { return *m_interruptService; }
    PermissionsManaging& permissionsManager() { return *m_permissionsManager; }
    UpdateChecking& updaterService() { return *m_updaterService; }
    PersistenceService& persistenceService() { return m_persistenceService; }
    StatisticsService& statisticsService() { return m_statisticsService; }
    PassiveFocusTracker& passiveFocusTracker() { return m_passiveFocusTracker; }
    const CalibrationAdjustment& calibrationAdjustment() const { return m_calibrationAdjustment; }
    std::optional<Date> postReturnModalGraceUntil() const { return m_postReturnModalGraceUntil; }
    std::optional<QString> loadedDayKey() const { return m_loadedDayKey; }
    ModelContext* modelContext() const { return m_modelContext; }

    struct TooltipCache {
        MenuBarTooltipState state;
        QString string;
    };
    const std::optional<TooltipCache>& menuBarTooltipCache() const { return m_menuBarTooltipCache; }
    void setMenuBarTooltipCache(const TooltipCache& cache) { m_menuBarTooltipCache = cache; }

signals:
    void sessionStateChanged();
    void currentSessionDurationChanged();
    void dailyFocusTimeChanged();
    void breaksTakenChanged();
    void recoveryScoreChanged();
    void cognitiveLoadChanged();
    void recommendedActionChanged();
    void dashboardMomentChanged();
    void dashboardTitleChanged();
    void dashboardSubtitleChanged();
    void activePromptChanged();
    void activeRecoveryChanged();
    void isGlobalMonitoringActiveChanged();
    void isMonitoringPausedChanged();
    void monitoringPausedUntilChanged();
    void monitoredAppsChanged();
    void monitoredAppsPartitionChanged();
    void personalityChanged();
    void sensitivityPresetChanged();
    void isRhythmPersonalizedChanged();
    void showReflectionPromptChanged();
    void lastCompletedRecoveryTypeChanged();
    void isLaunchAtLoginEnabledChanged();
    void launchAtLoginErrorMessageChanged();
    void persistenceErrorMessageChanged();
    void isShowInDockEnabledChanged();
    void isPopoverPanelVisibleChanged();
    void isPopoverContentMountedChanged();
    void criticalAlertSoundEnabledChanged();
    void criticalAlertSoundChanged();
    void criticalAlertVolumeChanged();
    void systemNotificationBackupChanged();
    void showSupportThankYouChanged();

private:
    template<typename T, typename U> bool assign(T& member, U&& value, void (AppState::*changed)())
    {
        if (member == value)
            return false;
        member = std::forward<U>(value);
        emit(this->*changed)();
        return true;
    }

    Date now() const;
    static CognitiveLoadSnapshot initialCognitiveLoad();
    // The first settings row, none when the store has none; an error when it cannot be read.
    Result<std::shared_ptr<StoredSettings>, StoreError> fetchSettingsRow() const;
    void publishSessionFromService();
    void decidePrompt(const ActivitySnapshot& snapshot, const CognitiveLoadSnapshot& load, double cycleSeconds,
        int promptCreditMinutes, const std::optional<CalendarContext>& calendar);
    void presentPrompt(const RecoveryPrompt& prompt);
    void settlePromptAsDismissed(bool closeWindow);
    struct PartitionScan;
    void continuePartitionScan(const std::shared_ptr<PartitionScan>& scan);
    void prefetchAndRefreshPartition(const QStringList& bundleIdentifiers);

    // Published properties, in the order the views list them.
    FocusSessionState m_sessionState { FocusSessionState::inactive };
    double m_currentSessionDuration { 0 };
    double m_dailyFocusTime { 0 };
    int m_breaksTaken { 0 };
    int m_recoveryScore { RecoveryService::initialRecoveryScore };
    CognitiveLoadSnapshot m_cognitiveLoad { initialCognitiveLoad() };
    QString m_recommendedAction { QStringLiteral("Stay sustainable") };
    DashboardMoment m_dashboardMoment { DashboardMoment::inactive };
    QString m_dashboardTitle { QStringLiteral("Ready when you are.") };
    QString m_dashboardSubtitle { QStringLiteral("We pick up focus automatically in your work apps and browser.") };
    std::optional<RecoveryPrompt> m_activePrompt;
    std::optional<ActiveRecoverySession> m_activeRecovery;
    bool m_isGlobalMonitoringActive { false };
    bool m_isMonitoringPaused { false };
    std::optional<Date> m_monitoringPausedUntil;
    QList<MonitoredApp> m_monitoredApps { MonitoredApp::defaultApps() };
    std::optional<MonitoredAppsPartition> m_monitoredAppsPartition;
    MessagePersonality m_personality { MessagePersonality::stoic };
    SensitivityPreset m_sensitivityPreset { SensitivityPreset::balanced };
    bool m_isRhythmPersonalized { false };
    bool m_showReflectionPrompt { false };
    std::optional<RecoveryType> m_lastCompletedRecoveryType;
    bool m_isLaunchAtLoginEnabled { false };
    std::optional<QString> m_launchAtLoginErrorMessage;
    std::optional<QString> m_persistenceErrorMessage;
    bool m_isShowInDockEnabled { false };
    bool m_isPopoverPanelVisible { false };
    bool m_isPopoverContentMounted { false };
    bool m_criticalAlertSoundEnabled { true };
    CriticalAlertSound m_criticalAlertSound { CriticalAlertSound::clearBell };
    double m_criticalAlertVolume { 0.3 };
    bool m_systemNotificationBackup { false };
    bool m_showSupportThankYou { false };

    // Services, built or taken over in this order.
    const Clock& m_clock;
    std::unique_ptr<PermissionsManaging> m_permissionsManager;
    std::unique_ptr<CalendarContextProviding> m_calendarService;
    std::unique_ptr<WeatherContextProviding> m_weatherService;
    MetricsService m_metricsService;
    MenuBarPresentation m_menuBarPresentation;
    MessagingEngine m_messagingEngine;
    std::unique_ptr<LaunchAtLoginControlling> m_launchAtLoginService;
    std::unique_ptr<DockVisibilityProviding> m_dockVisibilityService;
    WatchConnectivityService m_watchService;
    std::unique_ptr<UpdateChecking> m_updaterService;
    CalibrationService m_calibrationService;
    const AppCategorySource& m_appCategories;
    SmartWorkClassifier m_workClassifier;
    SessionAppUsageTracker m_sessionAppUsageTracker;
    CalibrationAdjustment m_calibrationAdjustment;
    std::optional<QString> m_previousForegroundBundleID;
    QList<Date> m_meaningfulAppSwitchTimestamps;
    PassiveFocusTracker m_passiveFocusTracker;
    std::optional<Date> m_postReturnModalGraceUntil;
    ModelContext* m_modelContext { nullptr };
    std::unique_ptr<TickTimer> m_tickTimer;
    TickCadence m_tickCadence { TickCadence::fast };
    qint64 m_lastPublishedSessionSecond { -1 };
    bool m_didCompleteDeferredStartup { false };
    QString m_monitoredAppsPartitionCacheKey;
    std::optional<QString> m_loadedDayKey;
    std::optional<TooltipCache> m_menuBarTooltipCache;
    std::unique_ptr<InterruptService> m_interruptService;
    PersistenceService m_persistenceService;
    std::unique_ptr<ActivitySampling> m_activityMonitor;
    FocusSessionService m_focusSessionService;
    // The row of the focus session under way, if one was stored.
    std::shared_ptr<StoredFocusSession> m_currentStoredSession;
    RecoveryService m_recoveryService;
    StatisticsService m_statisticsService;
    CognitiveLoadEngine m_cognitiveLoadEngine;
    RecoveryTriggerEngine m_recoveryTriggerEngine;
    // The prompt the running break was accepted from, while that break runs.
    std::optional<QUuid> m_windowRecoveryPromptID;
    QTimer m_volumeSaveTimer;
    MenuBarControlling& m_menuBar;
    ApplicationActivating& m_application;
    InstalledAppChecking& m_appCatalog;
    AlertSoundPreviewing& m_soundPreview;

    bool m_isStarted { false };
    bool m_isStopped { false };
    bool m_isTicking { false };
};
