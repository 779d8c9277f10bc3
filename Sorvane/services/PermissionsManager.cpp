/*
 * Tracks two grants read from the input source, input monitoring and accessibility, and derives
 * from them a monitoring flag (both grants) and a needs-restart flag. checkPermissions()
 * recomputes the four flags and signals each change. refresh() wraps it with access requests and
 * with the signal for monitoring becoming possible. Requests pass a shared cooldown, show help
 * through the desktop and start a poll. A poll is a chain of scheduler steps tagged with a
 * generation number, so only the newest poll keeps going. All delayed work runs through the owned
 * scheduler.
 */
#include "services/PermissionsManager.h"

#include "model/L10n.h"
#include "model/UserDefaults.h"
#include "sensing/GlobalInputMonitor.h"
#include "sensing/InputEventSource.h"
#include "services/ApplicationActivating.h"
#include "services/ProcessControlling.h"

namespace {

// Relaunching goes through a small shell step that waits (at most 10 s) for this process to end before
// starting the new one, so that the single-instance handover does not send the new process straight
// back to the old one. The paths travel as positional parameters and are never part of the script.
constexpr auto relaunchScript
    = "pid=\"$2\"; i=0; "
      "while kill -0 \"$pid\" 2>/dev/null && [ \"$i\" -lt 100 ]; do sleep 0.1; i=$((i+1)); done; "
      "exec \"$1\"";

}

PermissionsManager::PermissionsManager(PermissionsManagerServices services, QObject* parent)
    : QObject(parent)
    , m_inputSource(services.inputSource)
    , m_application(services.application)
    , m_desktop(services.desktop)
    , m_process(services.process)
    , m_defaults(services.defaults)
    , m_monotonic(services.monotonic)
    , m_scheduler(std::move(services.scheduler))
    , m_runningForPreviews(services.runningForPreviews)
{
    // In a preview host every flag takes its granted value, and nothing is asked of the input
    // source or read from the defaults.
    if (m_runningForPreviews) {
        m_isInputMonitoringGranted = true;
        m_isAccessibilityGranted = true;
        m_isMonitoringGranted = true;
        m_needsRestartForInputMonitoring = false;
        m_hasCompletedOnboarding = true;
        return;
    }
    // Initial values are set without signals. A missing onboarding key reads as not completed.
    m_isInputMonitoringGranted = inputMonitoringRule();
    m_isAccessibilityGranted = m_inputSource.isAccessibilityTrusted();
    m_isMonitoringGranted = m_inputSource.isAccessibilityTrusted() && inputMonitoringRule();
    m_needsRestartForInputMonitoring = restartRule();
    m_hasCompletedOnboarding = m_defaults.boolValue(QString::fromLatin1(onboardingKey)).value_or(false);
}

// The scheduler goes first and takes every pending poll step and follow-up with it.
PermissionsManager::~PermissionsManager() = default;

bool PermissionsManager::inputMonitoringRule() const
{
    switch (m_inputSource.inputAccess()) {
    case InputAccess::granted:
        return true;
    case InputAccess::denied:
        return false;
    case InputAccess::unknown:
        break;
    }
    // With no recorded answer, a live probe decides.
    return m_inputSource.preflightInputAccess();
}

bool PermissionsManager::restartRule() const
{
    // A restart is needed when access is recorded as granted but the live probe fails. Polls and
    // the Input Monitoring follow-up stop acting once this holds.
    return m_inputSource.inputAccess() == InputAccess::granted && !m_inputSource.preflightInputAccess();
}

void PermissionsManager::setHasCompletedOnboarding(bool completed)
{
    // The value is stored on every call, even an unchanged one; the signal fires only on a change.
    m_defaults.setBool(QString::fromLatin1(onboardingKey), completed);
    if (m_hasCompletedOnboarding == completed)
        return;
    m_hasCompletedOnboarding = completed;
    emit hasCompletedOnboardingChanged(completed);
}

void PermissionsManager::checkPermissions()
{
    // Flags are updated in a fixed order, each signalling only its own change. Monitoring is asked
    // of the source afresh rather than derived from the two flags just stored, so a listener of an
    // earlier signal still sees the old monitoring value.
    const bool inputMonitoring = inputMonitoringRule();
    if (inputMonitoring != m_isInputMonitoringGranted) {
        m_isInputMonitoringGranted = inputMonitoring;
        emit inputMonitoringGrantedChanged(inputMonitoring);
    }
    const bool accessibility = m_inputSource.isAccessibilityTrusted();
    if (accessibility != m_isAccessibilityGranted) {
        m_isAccessibilityGranted = accessibility;
        emit accessibilityGrantedChanged(accessibility);
    }
    const bool restart = restartRule();
    if (restart != m_needsRestartForInputMonitoring) {
        m_needsRestartForInputMonitoring = restart;
        emit needsRestartForInputMonitoringChanged(restart);
    }
    const bool monitoring = m_inputSource.isAccessibilityTrusted() && inputMonitoringRule();
    if (monitoring != m_isMonitoringGranted) {
        m_isMonitoringGranted = monitoring;
        emit monitoringGrantedChanged(monitoring);
    }
}

void PermissionsManager::refresh()
{
    if (m_runningForPreviews)
        return;
    const bool wasMonitoringGranted = m_isMonitoringGranted;
    const bool wasAccessibilityGranted = m_isAccessibilityGranted;
    // Input access is requested before the check only when accessibility was already in place.
    // When accessibility arrives during this check and input is still missing,
    // ensureInputMonitoringAccess follows it instead.
    if (m_isAccessibilityGranted)
        GlobalInputMonitor::requestInputMonitoringAccess(m_inputSource);
    checkPermissions();
    if (!wasAccessibilityGranted && m_isAccessibilityGranted && !m_isInputMonitoringGranted)
        GlobalInputMonitor::ensureInputMonitoringAccess(m_inputSource);
    // Only a change from not granted to granted raises this signal; losing monitoring is published
    // through monitoringGrantedChanged alone.
    if (!wasMonitoringGranted && m_isMonitoringGranted)
        emit inputMonitoringPermissionGranted();
}

void PermissionsManager::refreshAndPollIfNeeded()
{
    refresh();
    if (!m_isMonitoringGranted && !m_needsRestartForInputMonitoring)
        startPolling();
}

void PermissionsManager::startPolling()
{
    // Cancelling the old token and bumping the generation together retire the previous poll,
    // whether it is waiting or running. Step 0 has a delay of 0, so the first check is scheduled
    // with no wait.
    if (m_pollToken)
        m_scheduler->cancel(*m_pollToken);
    m_pollToken.reset();
    schedulePollStep(++m_pollGeneration, 0);
}

void PermissionsManager::cancelPolling()
{
    if (m_pollToken)
        m_scheduler->cancel(*m_pollToken);
    m_pollToken.reset();
    // A step already running finds its generation replaced and schedules no next one.
    ++m_pollGeneration;
}

void PermissionsManager::schedulePollStep(quint64 generation, std::size_t step)
{
    // After step 11 (the 60 s delay) there is no next step: the token is cleared and isPolling()
    // turns false.
    if (step >= pollDelays.size()) {
        m_pollToken.reset();
        return;
    }
    m_pollToken = m_scheduler->schedule(pollDelays[step], [this, generation, step] { runPollStep(generation, step); });
}

void PermissionsManager::runPollStep(quint64 generation, std::size_t step)
{
    // The token is cleared before refresh(), so a listener that calls startPolling() does not
    // cancel a timer that has already fired.
    m_pollToken.reset();
    refresh();
    // A listener of the refresh may have started a new poll; that one carries on alone.
    if (generation != m_pollGeneration)
        return;
    // A grant or a pending restart ends the poll with no token left.
    if (m_isMonitoringGranted || m_needsRestartForInputMonitoring)
        return;
    schedulePollStep(generation, step + 1);
}

void PermissionsManager::applicationDidBecomeActive()
{
    // The token is not kept, so neither cancelPolling() nor a later activation can drop this
    // refresh.
    m_scheduler->schedule(0, [this] { refresh(); });
}

bool PermissionsManager::passesRequestCooldown()
{
    const MonotonicClock::TimePoint now = m_monotonic.now();
    // A refused request does not restamp, so the gap counts from the last accepted one: requests
    // at 0 s, 1.5 s and 2.1 s give true, false, true.
    if (m_lastPermissionRequestAt && now - *m_lastPermissionRequestAt < permissionRequestCooldown)
        return false;
    m_lastPermissionRequestAt = now;
    return true;
}

void PermissionsManager::requestNextMissingPermission()
{
    // With monitoring granted there is nothing to ask for; only a refresh runs.
    if (m_isMonitoringGranted)
        refresh();
    else if (m_isAccessibilityGranted)
        requestInputMonitoring();
    else
        requestAccessibility();
}

void PermissionsManager::requestAccessibility()
{
    // A grant already in place refreshes without touching the cooldown.
    if (m_isAccessibilityGranted) {
        refresh();
        return;
    }
    if (!passesRequestCooldown())
        return;
    m_application.activateIgnoringOtherApps();
    const QString promptKey = QString::fromLatin1(accessibilityPromptKey);
    // Only on the first call ever does the request check trust directly, and it stops there when
    // trust holds. Every later call goes straight to the help and the poll.
    if (!m_defaults.boolValue(promptKey).value_or(false)) {
        m_defaults.setBool(promptKey, true);
        // X11 has no consent prompt: the check itself is all there is to ask.
        if (m_inputSource.isAccessibilityTrusted()) {
            refresh();
            return;
        }
    }
    openAccessibilitySettings();
    startPolling();
}

void PermissionsManager::requestInputMonitoring()
{
    if (m_isInputMonitoringGranted) {
        refresh();
        return;
    }
    if (!passesRequestCooldown())
        return;
    m_application.activateIgnoringOtherApps();
    GlobalInputMonitor::ensureInputMonitoringAccess(m_inputSource);
    startPolling();
    // The follow-up's token is not kept, so cancelPolling() cannot drop it. It refreshes before
    // deciding whether to show help.
    m_scheduler->schedule(inputMonitoringFollowUpDelay, [this] {
        refresh();
        if (!m_isInputMonitoringGranted && !m_needsRestartForInputMonitoring)
            openInputMonitoringSettings();
    });
}

void PermissionsManager::openSettingsForMissingPermission()
{
    if (!m_isAccessibilityGranted)
        openAccessibilitySettings();
    else if (!m_isInputMonitoringGranted)
        openInputMonitoringSettings();
}

void PermissionsManager::openAccessibilitySettings()
{
    m_desktop.showPermissionHelp(PermissionPane::accessibility);
}

void PermissionsManager::openInputMonitoringSettings()
{
    m_desktop.showPermissionHelp(PermissionPane::inputMonitoring);
}

void PermissionsManager::revealAppInFinder()
{
    m_desktop.revealInFileManager(m_process.applicationFilePath());
}

bool PermissionsManager::relaunchApp()
{
    const QString program = m_process.applicationFilePath();
    // With -c, the word after the script becomes $0 and the next two become $1 and $2. The script
    // therefore sees the program path as $1 and this process's id as $2.
    const QStringList arguments { QStringLiteral("-c"), QString::fromLatin1(relaunchScript),
        QStringLiteral("sorvane-relaunch"), program, QString::number(m_process.processId()) };
    if (!m_process.startDetached(QStringLiteral("/bin/sh"), arguments))
        return false;
    // quit() is reached only after the detached start succeeded.
    m_process.quit();
    return true;
}

QString PermissionsManager::statusTitle() const
{
    // All three status texts check their cases in the same order: monitoring granted; both grants
    // missing; accessibility in place, so input monitoring is missing; and otherwise,
    // accessibility missing.
    if (m_isMonitoringGranted)
        return L10n::literal("Monitoring active");
    if (!m_isInputMonitoringGranted && !m_isAccessibilityGranted)
        return L10n::literal("Permissions required");
    if (m_isAccessibilityGranted)
        return L10n::literal("Activity sensing required");
    return L10n::literal("Window tracking required");
}

QString PermissionsManager::statusMessage() const
{
    if (m_isMonitoringGranted)
        return L10n::literal("Granted — you're all set.");
    if (!m_isInputMonitoringGranted && !m_isAccessibilityGranted)
        return L10n::literal("Log in to an X11 session to enable activity sensing and window tracking.");
    if (m_isAccessibilityGranted)
        return L10n::literal("Activity sensing needs the X server's XInput2 extension, version 2.1 or later.");
    return L10n::literal("Window tracking needs a window manager that reports the active window.");
}

QString PermissionsManager::monitoringStatusDetail() const
{
    if (m_isMonitoringGranted)
        return L10n::literal("Keyboard & mouse activity is being tracked.");
    if (!m_isInputMonitoringGranted && !m_isAccessibilityGranted)
        return L10n::literal("Log in to an X11 session to enable activity sensing and window tracking.");
    if (m_isAccessibilityGranted)
        return L10n::literal("Activity sensing is not available in this session.");
    return L10n::literal("Window tracking is not available in this session.");
}

QString PermissionsManager::helpTitle(PermissionPane pane)
{
    switch (pane) {
    case PermissionPane::accessibility:
        return L10n::literal("Window tracking on Linux");
    case PermissionPane::inputMonitoring:
        return L10n::literal("Activity sensing on Linux");
    }
    // Reached only for a value outside the enum, and answers an empty string.
    return {};
}

QString PermissionsManager::helpText(PermissionPane pane)
{
    switch (pane) {
    case PermissionPane::accessibility:
        return L10n::literal(
            "Sorvane notices which application is in front through your window manager. This works in an "
            "X11 session whose window manager reports the active window, as GNOME, KDE Plasma, Xfce and most "
            "others do. There is no switch to turn on: if window tracking stays unavailable, log in to an X11 "
            "session or use a window manager that reports the active window.");
    case PermissionPane::inputMonitoring:
        return L10n::literal(
            "Sorvane counts key presses, clicks and scrolls in every application through the X server's "
            "XInput2 extension (version 2.1 or later). It never reads which key you pressed. There is no "
            "switch to turn on: X11 sessions allow it. In a Wayland session Sorvane can only count input in "
            "its own windows.");
    }
    return {};
}
