#pragma once

#include "app/InterruptWindowPresenting.h"
#include "app/NotificationDelivering.h"
#include "services/UpdateNotifying.h"

// Stand-ins for the windows and services that are not built yet, so that the process runs whole
// without them. Each is replaced in Bootstrap by the real one once it exists.

// No prompt window exists: every presentation reports failure on a later turn, which makes AppState
// fall back the way it does when a window cannot be shown.
class PlaceholderInterruptWindowPresenter final : public InterruptWindowPresenting {
public:
    bool isPresenting() const override { return false; }
    void present(const RecoveryPrompt& prompt, const InterruptPresentation& presentation, AppState& appState,
        std::function<void()> onSucceeded, std::function<void()> onFailed) override;
    void dismiss() override { }
};

// No notification service exists: nothing is posted and permission reads as denied.
class PlaceholderNotifications final : public NotificationDelivering, public UpdateNotifying {
public:
    void refreshPermissionState(std::function<void()> completion) override;
    void deliverRecoveryPrompt(const RecoveryPrompt&, bool, CriticalAlertSound, double) override { }
    void removeDeliveredRecoveryPrompts() override { }
    void setSnoozedUntil(std::optional<Date>) override { }
    void setActionHandlers(std::function<void()>, std::function<void()>) override { }

    void postUpdateAvailableNotification(const QString&) override { }
    void removeUpdateAvailableNotification() override { }
    void setUpdateAvailableTapHandler(std::function<void()>) override { }
    void refreshPermissionState(std::function<void(NotificationPermissionState)> completion) override;
    void requestAuthorization(std::function<void()> completion) override;
};
