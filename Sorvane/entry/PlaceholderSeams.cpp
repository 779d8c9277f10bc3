/*
 * Placeholder presenter and notification behaviour that still calls every completion, so callers
 * proceed as on a real refusal.
 */
#include "entry/PlaceholderSeams.h"

#include <QTimer>

void PlaceholderInterruptWindowPresenter::present(const RecoveryPrompt&, const InterruptPresentation&, AppState&,
    std::function<void()>, std::function<void()> onFailed)
{
    // singleShot(0) defers the failure to a later event-loop turn, so present() has returned
    // before onFailed runs; a null callback is skipped.
    if (onFailed)
        QTimer::singleShot(0, std::move(onFailed));
}

void PlaceholderNotifications::refreshPermissionState(std::function<void()> completion)
{
    if (completion)
        completion();
}

void PlaceholderNotifications::refreshPermissionState(std::function<void(NotificationPermissionState)> completion)
{
    if (completion)
        completion(NotificationPermissionState::denied);
}

void PlaceholderNotifications::requestAuthorization(std::function<void()> completion)
{
    if (completion)
        completion();
}
