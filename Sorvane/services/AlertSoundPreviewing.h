#pragma once

#include "model/CriticalAlertSound.h"

// Lets the user hear an alert sound from the settings; a new preview cuts off the previous one. The real
// implementation is the alert sound service (Sorvane/services/ with its audio adapter in
// Sorvane/platform/).
class AlertSoundPreviewing {
public:
    virtual ~AlertSoundPreviewing() = default;

    virtual void preview(CriticalAlertSound sound, double volume) = 0;
};
