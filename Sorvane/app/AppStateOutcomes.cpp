/*
 * Settles each outcome of a recovery prompt and of the break that follows it: showing the prompt,
 * accepting, snoozing or dismissing it, starting and ending a break, and the reflection asked for
 * afterwards. Each outcome changes the recovery service first and publishes with
 * syncRecoveryState. Only after that does it close the interrupt window, so the window's close
 * callback, interruptWindowDidClose, finds the prompt or break already settled and does nothing
 * more. Showing a prompt goes through the interrupt service: an optional system notification
 * first, then the window presenter, whose success and failure callbacks play the alert sound or
 * fall back to a notification.
 */
#include "app/AppState.h"

#include "app/HistoryRecording.h"
#include "app/InterruptPresentation.h"
#include "app/InterruptService.h"
#include "services/InterruptSoundPlaying.h"
#include "app/InterruptWindowPresenting.h"
#include "app/MenuBarControlling.h"
#include "app/NotificationDelivering.h"
#include "services/ApplicationActivating.h"
#include "services/DockVisibilityProviding.h"

#include <QPointer>

// The delivery is counted as soon as presentation has been handed to the window presenter, whether
// or not the window later shows.
void AppState::handlePromptDelivered(const RecoveryPrompt& prompt)
{
    presentPrompt(prompt);
    m_metricsService.recordPromptDelivered();
}

void AppState::presentPrompt(const RecoveryPrompt& prompt)
{
    // The handlers keep the settings as they are now, whatever the user changes meanwhile.
    const bool soundEnabled = m_criticalAlertSoundEnabled;
    const CriticalAlertSound sound = m_criticalAlertSound;
    const double volume = m_criticalAlertVolume;
    // No screen size is passed, so the sizes come from the 1280 x 800 fallback; the level alone
    // decides banner or full screen and whether the sound may play.
    const InterruptPresentation presentation = InterruptPresentation::forLevel(prompt.level, std::nullopt);
    const RecoveryTriggerLevel level = prompt.level;

    // When the backup setting is on, the notification goes out alongside the window; onFailed
    // reads this flag so that a failed window never sends a second one.
    const bool notificationSent = m_systemNotificationBackup;
    if (notificationSent)
        m_interruptService->notificationDeliverer().deliverRecoveryPrompt(prompt, false, sound, volume);

    // The sound needs both the user's setting and a level whose presentation plays it, which
    // forLevel gives only to the two higher levels.
    const bool playsSound = soundEnabled && presentation.playsCriticalSound;
    // The callbacks can run after AppState is gone; the guard then reads null, and they only log.
    QPointer<AppState> guard(this);
    // The sound waits until the window is reported visible, so a window that fails to show never
    // plays it.
    auto onSucceeded = [guard, level, playsSound, sound, volume] {
        logInterruptOutcome(QStringLiteral("visible"), level);
        if (guard && playsSound)
            guard->m_interruptService->soundPlayer().play(sound, volume);
    };
    // On failure the activation policy is restored from the Dock preference, and the prompt is
    // abandoned and published. The notification then becomes the only outlet. The prompt is
    // captured by value because the reference may not live as long as the callback.
    auto onFailed = [guard, level, notificationSent, prompt, sound, volume] {
        logInterruptOutcome(QStringLiteral("failed"), level);
        if (!guard)
            return;
        AppState& state = *guard;
        InterruptService& interrupt = *state.m_interruptService;
        state.m_application.setActivationPolicy(
            interrupt.dockVisibility().shouldShowInDock() ? ActivationPolicy::regular : ActivationPolicy::accessory);
        state.m_recoveryService.abandonActivePrompt();
        state.syncRecoveryState();
        if (!notificationSent)
            interrupt.notificationDeliverer().deliverRecoveryPrompt(prompt, false, sound, volume);
    };
    // An open popover must not stay up under the banner or the full-screen prompt.
    m_menuBar.closePopover();
    m_interruptService->windowPresenter().present(prompt, presentation, *this, onSucceeded, onFailed);
}

void AppState::handleTakeBreakAction()
{
    // With an active prompt but no window presenting, the prompt is presented first, so accepting
    // it always follows a presentation.
    if (m_activePrompt && !m_interruptService->windowPresenter().isPresenting())
        presentPrompt(*m_activePrompt);
    acceptPrompt();
}

void AppState::acceptPrompt()
{
    // The id is read before the service accepts, since the active prompt may be gone afterwards.
    const std::optional<QUuid> acceptedID
        = m_recoveryService.activePrompt ? std::optional(m_recoveryService.activePrompt->id) : std::nullopt;
    m_recoveryService.acceptPrompt();
    // This id ties the coming break to its window: interruptWindowDidClose ends a break only when
    // the closing window carries this id. Without an active prompt, the previous id stays.
    if (acceptedID)
        m_windowRecoveryPromptID = acceptedID;
    m_interruptService->notificationDeliverer().removeDeliveredRecoveryPrompts();
    syncRecoveryState();
    updateTickCadence();
    m_metricsService.recordPromptAccepted();
    refreshCalibration(false);
}

void AppState::snoozePrompt()
{
    m_recoveryService.snoozePrompt();
    // Published before the window goes, so that its closing finds the prompt settled.
    syncRecoveryState();
    NotificationDelivering& notifications = m_interruptService->notificationDeliverer();
    // Notifications are held back for notificationSnoozeSeconds from now.
    notifications.setSnoozedUntil(now() + notificationSnoozeSeconds);
    notifications.removeDeliveredRecoveryPrompts();
    m_interruptService->windowPresenter().dismiss();
    m_metricsService.recordPromptSnoozed();
    refreshCalibration(false);
}

void AppState::dismissPrompt()
{
    // Leaves the window alone; interruptWindowDidClose uses this path when the window is already
    // closing.
    settlePromptAsDismissed(false);
}

void AppState::dismissPromptAndCloseInterrupt()
{
    settlePromptAsDismissed(true);
}

void AppState::settlePromptAsDismissed(bool closeWindow)
{
    // The level is read before dismissing, so that the passed prompt can still be filed under it;
    // no history row is written without an active prompt or a model context.
    std::optional<RecoveryTriggerLevel> level;
    if (m_activePrompt)
        level = m_activePrompt->level;
    m_recoveryService.dismissPrompt();
    // Published before the window goes, so that its closing finds the prompt settled.
    syncRecoveryState();
    if (closeWindow)
        m_interruptService->windowPresenter().dismiss();
    m_interruptService->notificationDeliverer().removeDeliveredRecoveryPrompts();
    m_metricsService.recordPromptDismissed();
    if (level && m_modelContext)
        HistoryRecording::recordPassedPrompt(*m_modelContext, m_persistenceService, *level, now());
    refreshCalibration(false);
}

void AppState::startRecovery(RecoveryType type)
{
    // A break that runs is ended as the user would end it, recorded and credited if it earned it, rather
    // than silently replaced.
    if (m_recoveryService.activeRecovery)
        endRecovery(false);
    m_recoveryService.startRecovery(type, 0, true);
    // With the id cleared, no window's close can match it, so closing a window never ends a break
    // started here.
    m_windowRecoveryPromptID.reset();
    syncRecoveryState();
    m_interruptService->windowPresenter().dismiss();
    updateTickCadence();
}

void AppState::endRecovery(bool completedFully, bool closeWindow)
{
    // The type is read before finishRecovery, which ends the break; it is needed afterwards for
    // the reflection.
    std::optional<RecoveryType> type;
    if (m_recoveryService.activeRecovery)
        type = m_recoveryService.activeRecovery->type;
    const bool credited = m_recoveryService.finishRecovery(completedFully);
    m_windowRecoveryPromptID.reset();
    // Published before the window goes, so that its closing finds the break settled and ends nothing.
    syncRecoveryState();
    if (closeWindow)
        m_interruptService->windowPresenter().dismiss();
    updateTickCadence();
    // Only a credited break resets the passive seconds, rewrites the summary and asks for a
    // reflection.
    if (credited) {
        m_passiveFocusTracker.accumulatedPassiveSeconds = 0;
        // The summary written while the break was recorded still held the counts from before it.
        recordDailySummary();
        if (type)
            presentReflectionPrompt(*type);
    }
}

void AppState::interruptWindowDidClose(const QUuid& promptID)
{
    // While a break runs, only the window of the prompt that led to it ends the break, as not
    // completed. A close from any other window is ignored.
    if (m_recoveryService.activeRecovery) {
        if (m_windowRecoveryPromptID == promptID)
            endRecovery(false, false);
        return;
    }
    // Without a break, only the active prompt's window dismisses it; a stale id, such as that of a
    // prompt already settled, does nothing.
    if (m_recoveryService.activePrompt && m_recoveryService.activePrompt->id == promptID)
        dismissPrompt();
}

void AppState::presentReflectionPrompt(RecoveryType type)
{
    assign(m_lastCompletedRecoveryType, std::optional<RecoveryType>(type), &AppState::lastCompletedRecoveryTypeChanged);
    assign(m_showReflectionPrompt, true, &AppState::showReflectionPromptChanged);
    m_metricsService.recordRecoveryCompleted();
    // The regular policy and activation bring the app forward, so that the popover asking for the
    // reflection can show.
    m_application.setActivationPolicy(ActivationPolicy::regular);
    m_application.activateIgnoringOtherApps();
    m_menuBar.showPopoverWhenReady();
}

void AppState::submitReflection(ReflectionOutcome outcome)
{
    // Without a last completed type, for instance on a second submit after the first has cleared
    // it, nothing is saved.
    if (!m_lastCompletedRecoveryType)
        return;
    saveReflection(*m_lastCompletedRecoveryType, outcome);
    assign(m_showReflectionPrompt, false, &AppState::showReflectionPromptChanged);
    assign(m_lastCompletedRecoveryType, std::optional<RecoveryType>(), &AppState::lastCompletedRecoveryTypeChanged);
    refreshCalibration(true);
}

void AppState::saveReflection(RecoveryType type, ReflectionOutcome outcome)
{
    // Without a model context the reflection is dropped, unsaved.
    if (m_modelContext)
        HistoryRecording::recordReflection(*m_modelContext, m_persistenceService, type, outcome, now());
}
