#pragma once

#include "sensing/MonotonicClock.h"
#include "services/DelayScheduler.h"
#include "services/PermissionsDesktop.h"
#include "services/PermissionsManaging.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class ApplicationActivating;
class InputEventSource;
class ProcessControlling;
class UserDefaults;

// What the permissions manager reads and drives. The references must outlive the manager.
struct PermissionsManagerServices {
    InputEventSource& inputSource;
    ApplicationActivating& application;
    PermissionsDesktop& desktop;
    ProcessControlling& process;
    UserDefaults& defaults;
    const MonotonicClock& monotonic;
    std::unique_ptr<DelayScheduler> scheduler;
    // In a design-time preview host everything reads granted and nothing is asked.
    bool runningForPreviews { false };
};

// Knows whether global input counting is possible: Input Monitoring (XInput2 raw events) and
// Accessibility (a window manager that reports the active window). It asks for the first missing grant
// or for the one a caller names, shows where to get it, polls with a back-off until it arrives and signals
// inputMonitoringPermissionGranted() when monitoring becomes possible. Main thread only.
class PermissionsManager final : public QObject, public PermissionsManaging {
    Q_OBJECT
    Q_PROPERTY(bool isInputMonitoringGranted READ isInputMonitoringGranted NOTIFY inputMonitoringGrantedChanged)
    Q_PROPERTY(bool isAccessibilityGranted READ isAccessibilityGranted NOTIFY accessibilityGrantedChanged)
    Q_PROPERTY(bool isMonitoringGranted READ isMonitoringGranted NOTIFY monitoringGrantedChanged)
    Q_PROPERTY(bool needsRestartForInputMonitoring READ needsRestartForInputMonitoring NOTIFY
            needsRestartForInputMonitoringChanged)
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE setHasCompletedOnboarding NOTIFY
            hasCompletedOnboardingChanged)

public:
    static constexpr const char* onboardingKey = "hasCompletedOnboarding";
    static constexpr const char* accessibilityPromptKey = "hasShownAccessibilitySystemPrompt";
    // Minimum gap between two permission requests.
    static constexpr std::chrono::seconds permissionRequestCooldown { 2 };
    // Delays between the refreshes of one poll (186.5 s in all).
    static constexpr std::array<double, 12> pollDelays { 0, 0.5, 1, 2, 3, 5, 8, 12, 20, 30, 45, 60 };
    static constexpr double pollDuration()
    {
        double total = 0;
        for (const double delay : pollDelays)
            total += delay;
        return total;
    }
    // After an Input Monitoring request, how long to wait before showing where to get it.
    static constexpr double inputMonitoringFollowUpDelay = 1.5;

    explicit PermissionsManager(PermissionsManagerServices services, QObject* parent = nullptr);
    ~PermissionsManager() override;

    bool isInputMonitoringGranted() const { return m_isInputMonitoringGranted; }
    bool isAccessibilityGranted() const { return m_isAccessibilityGranted; }
    bool isMonitoringGranted() const override { return m_isMonitoringGranted; }
    bool needsRestartForInputMonitoring() const { return m_needsRestartForInputMonitoring; }
    bool hasCompletedOnboarding() const override { return m_hasCompletedOnboarding; }
    // Publishes the flag and stores it under onboardingKey.
    void setHasCompletedOnboarding(bool completed);

    // Re-checks both grants and signals the change to monitoring granted; a lost grant is only
    // published.
    void refresh() override;
    // Evaluates the rules and publishes the flags.
    void checkPermissions();
    // refresh(), then a poll unless monitoring is granted or a restart is needed.
    void refreshAndPollIfNeeded();
    // Replaces the running poll by a new one: twelve checks over the back-off of pollDelays, ending
    // early at the grant or when a restart is needed. A poll only checks; it never shows help.
    void startPolling();
    // Drops the running poll, if any; a pending Input Monitoring follow-up stays.
    void cancelPolling();
    bool isPolling() const { return m_pollToken.has_value(); }

    // Asks for the first missing grant, Accessibility before Input Monitoring.
    void requestNextMissingPermission();
    // Each asks for its own grant only. A grant in place only refreshes; otherwise, outside the cooldown
    // the two share, the request checks again, polls and shows that grant's help (Input Monitoring's only
    // when it is still missing inputMonitoringFollowUpDelay later).
    void requestAccessibility();
    void requestInputMonitoring();
    // Shows where to get the first missing grant; nothing when both are in place.
    void openSettingsForMissingPermission();
    void openAccessibilitySettings();
    void openInputMonitoringSettings();
    void revealAppInFinder();
    // Starts a new instance that waits for this one to end, then quits. A failed start leaves this
    // instance running and answers false.
    bool relaunchApp();

    QString statusTitle() const;
    QString statusMessage() const;
    QString monitoringStatusDetail() const;

    // Help shown for a pane: a title and a plain-text explanation.
    static QString helpTitle(PermissionPane pane);
    static QString helpText(PermissionPane pane);

public slots:
    // Connected to the application's activation: re-checks on the next turn of the event loop.
    void applicationDidBecomeActive();

signals:
    void inputMonitoringGrantedChanged(bool granted);
    void accessibilityGrantedChanged(bool granted);
    void monitoringGrantedChanged(bool granted);
    void needsRestartForInputMonitoringChanged(bool needed);
    void hasCompletedOnboardingChanged(bool completed);
    // Monitoring just became possible: whoever runs it should restart it.
    void inputMonitoringPermissionGranted();

private:
    // False when the previous request is less than the cooldown ago; otherwise stamps this one.
    bool passesRequestCooldown();
    void runPollStep(quint64 generation, std::size_t step);
    void schedulePollStep(quint64 generation, std::size_t step);

    bool inputMonitoringRule() const;
    bool restartRule() const;

    InputEventSource& m_inputSource;
    ApplicationActivating& m_application;
    PermissionsDesktop& m_desktop;
    ProcessControlling& m_process;
    UserDefaults& m_defaults;
    const MonotonicClock& m_monotonic;
    std::unique_ptr<DelayScheduler> m_scheduler;
    bool m_runningForPreviews { false };

    bool m_isInputMonitoringGranted { false };
    bool m_isAccessibilityGranted { false };
    bool m_isMonitoringGranted { false };
    bool m_needsRestartForInputMonitoring { false };
    bool m_hasCompletedOnboarding { false };

    std::optional<DelayScheduler::Token> m_pollToken;
    // Tells a running poll step that it was replaced meanwhile.
    quint64 m_pollGeneration { 0 };
    std::optional<MonotonicClock::TimePoint> m_lastPermissionRequestAt;
};
