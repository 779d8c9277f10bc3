#pragma once

#include "services/NotificationPermissionState.h"

#include <QString>
#include <functional>

// The "UPDATE_AVAILABLE" system notification and the notification permission the update service needs.
// The real implementation is the notification service (Sorvane/recovery/, over D-Bus).
class UpdateNotifying {
public:
    static constexpr const char* updateAvailableIdentifier = "UPDATE_AVAILABLE";

    virtual ~UpdateNotifying() = default;

    // Posts at once: title "Update available", body "Sorvane <version> is ready to install.", default
    // sound, identifier "UPDATE_AVAILABLE". Errors are not reported.
    virtual void postUpdateAvailableNotification(const QString& version) = 0;
    // Removes the delivered "UPDATE_AVAILABLE" notification, if any.
    virtual void removeUpdateAvailableNotification() = 0;
    // What a click on the update notification runs.
    virtual void setUpdateAvailableTapHandler(std::function<void()> handler) = 0;

    // Reads the permission without asking; `completion` runs once with it.
    virtual void refreshPermissionState(std::function<void(NotificationPermissionState)> completion) = 0;
    // Asks the user for permission (alert, sound, badge); `completion` runs once, whatever the answer.
    virtual void requestAuthorization(std::function<void()> completion) = 0;
};
