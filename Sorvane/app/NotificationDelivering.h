#pragma once

#include "model/CriticalAlertSound.h"
#include "model/Date.h"

#include <functional>
#include <optional>

struct RecoveryPrompt;

// System notifications of recovery prompts and the two actions on them. The real implementation is the
// notification service of the recovery views (Sorvane/recovery/, over D-Bus in Sorvane/platform/).
class NotificationDelivering {
public:
    virtual ~NotificationDelivering() = default;

    // Reads the authorization state without asking the user; `completion` runs once it is known.
    virtual void refreshPermissionState(std::function<void()> completion) = 0;
    // Posts one notification for the prompt; posts nothing while snoozed. Failures are not reported.
    virtual void deliverRecoveryPrompt(
        const RecoveryPrompt& prompt, bool criticalSoundEnabled, CriticalAlertSound sound, double volume)
        = 0;
    virtual void removeDeliveredRecoveryPrompts() = 0;
    // No prompt notification is posted before this time.
    virtual void setSnoozedUntil(std::optional<Date> until) = 0;
    // What the "take a break" and "later" actions of a delivered prompt run.
    virtual void setActionHandlers(std::function<void()> onTakeBreak, std::function<void()> onLater) = 0;
};
