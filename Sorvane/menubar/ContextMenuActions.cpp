/*
 * Maps each tray-menu command to its effect. perform first handles settings, feedback and quit,
 * which need no AppState, and returns; the rest run only while the QPointer to AppState is still
 * set, and go to AppState or to the window callbacks supplied at construction. Timed pauses end at
 * the clock's now plus a fixed number of seconds, and any callback left unset is skipped.
 */
#include "menubar/ContextMenuActions.h"

#include "app/AppState.h"
#include "menubar/MenuBarController.h"
#include "menubar/PopoverNotifications.h"
#include "menubar/PopoverSuppression.h"
#include "model/Clock.h"
#include "services/ApplicationActivating.h"
#include "services/UpdateChecking.h"

ContextMenuActions::ContextMenuActions(AppState& appState, MenuBarController& menuBar,
    ApplicationActivating& application, const Clock& clock, Windows windows)
    : m_appState(&appState)
    , m_menuBar(menuBar)
    , m_application(application)
    , m_clock(clock)
    , m_windows(std::move(windows))
{
}

void ContextMenuActions::perform(ContextMenuCommand command, std::optional<RecoveryType> recoveryType)
{
    // These need nothing of AppState.
    switch (command) {
    case ContextMenuCommand::openSettings:
        openSettings();
        return;
    case ContextMenuCommand::sendFeedback:
        if (m_windows.showFeedback)
            m_windows.showFeedback();
        return;
    case ContextMenuCommand::quit:
        if (m_windows.quit)
            m_windows.quit();
        return;
    default:
        break;
    }

    // QPointer turns null once the AppState object is destroyed, so late commands are dropped.
    if (!m_appState)
        return;
    AppState& state = *m_appState;
    // Example: pause1Hour ends the pause at now + 3600; the second argument is false here and true
    // only for pauseAndEndSession.
    const auto pauseFor = [&](double seconds) { state.pauseMonitoring(m_clock.now() + seconds, false); };
    switch (command) {
    case ContextMenuCommand::endBreak:
        state.endRecovery(false);
        break;
    case ContextMenuCommand::acceptPrompt:
        // The window, if one shows the prompt, stays and turns into the break.
        state.acceptPrompt();
        break;
    case ContextMenuCommand::snoozePrompt:
        state.snoozePrompt();
        break;
    case ContextMenuCommand::dismissPrompt:
        state.dismissPromptAndCloseInterrupt();
        break;
    case ContextMenuCommand::resumeMonitoring:
        state.resumeMonitoring();
        break;
    case ContextMenuCommand::pauseUntilResume:
        // No end time: monitoring stays paused until resumeMonitoring.
        state.pauseMonitoring(std::nullopt, false);
        break;
    case ContextMenuCommand::pause30Minutes:
        pauseFor(pause30MinutesSeconds);
        break;
    case ContextMenuCommand::pause1Hour:
        pauseFor(pause1HourSeconds);
        break;
    case ContextMenuCommand::pause2Hours:
        pauseFor(pause2HoursSeconds);
        break;
    case ContextMenuCommand::pauseAndEndSession:
        state.pauseMonitoring(std::nullopt, true);
        break;
    case ContextMenuCommand::startRecommendedBreak:
    case ContextMenuCommand::startBreak:
        // A break already running, whichever window hosts it, is ended and recorded first.
        if (recoveryType)
            state.startRecovery(*recoveryType);
        break;
    case ContextMenuCommand::toggleLaunchAtLogin:
        // Each toggle reads the current setting and writes its opposite.
        state.setLaunchAtLogin(!state.isLaunchAtLoginEnabled());
        break;
    case ContextMenuCommand::toggleShowInDock:
        state.setShowInDock(!state.isShowInDockEnabled());
        break;
    case ContextMenuCommand::checkForUpdates:
        state.updaterService().checkForUpdates();
        break;
    case ContextMenuCommand::showWelcomeTour:
        if (m_windows.showWelcomeTour)
            m_windows.showWelcomeTour(state);
        break;
    case ContextMenuCommand::showAbout:
        if (m_windows.showAbout)
            m_windows.showAbout();
        break;
    // Listed so the switch names every command; these already returned in the first switch.
    case ContextMenuCommand::openSettings:
    case ContextMenuCommand::sendFeedback:
    case ContextMenuCommand::quit:
        break;
    }
}

void ContextMenuActions::openSettings()
{
    m_application.activateIgnoringOtherApps();
    // Whatever keeps the popover away (a full-screen prompt, the menu itself) gives way at once.
    m_menuBar.popoverSuppression().reset();
    m_menuBar.showPopoverIfHidden();
    // Emitted last, after the popover has been brought up, asking it to open its settings.
    emit PopoverNotifications::shared().openInAppSettings();
}
