#pragma once

#include "model/CriticalAlertSound.h"

// Plays an alert sound once and returns at once. The real implementation is the alert sound service
// (Sorvane/services/ with its audio adapter in Sorvane/platform/).
class InterruptSoundPlaying {
public:
    virtual ~InterruptSoundPlaying() = default;

    // The volume is a fraction of full volume; the player limits it to 0.1...1.
    virtual void play(CriticalAlertSound sound, double volume) = 0;
};
