#pragma once

// Whether the program may post system notifications.
enum class NotificationPermissionState {
    notDetermined,
    denied,
    authorized,
};
