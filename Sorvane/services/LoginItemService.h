#pragma once

#include "model/Result.h"

#include <QString>

enum class LoginItemStatus {
    notRegistered,
    enabled,
};

// The system's record that the application starts with the desktop session. The real one is an XDG
// autostart entry (Sorvane/platform/XdgAutostartEntry).
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    virtual LoginItemStatus status() const = 0;
    // The error is a short description for the log, never shown as is.
    virtual Status<QString> registerItem() = 0;
    virtual Status<QString> unregisterItem() = 0;
};
