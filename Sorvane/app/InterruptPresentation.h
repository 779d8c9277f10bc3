#pragma once

#include "model/RecoveryTriggerLevel.h"

#include <QSizeF>
#include <optional>

enum class InterruptPresentationStyle {
    banner, // a small panel under the status item
    modal, // a borderless window covering a whole screen
};

// How one prompt reaches the user: banner or full screen, the window content size while the prompt
// shows and while the break that follows runs, and whether a shown prompt plays the alert sound.
struct InterruptPresentation {
    InterruptPresentationStyle style { InterruptPresentationStyle::banner };
    QSizeF promptSize;
    QSizeF recoverySize;
    bool playsCriticalSound { false };

    bool operator==(const InterruptPresentation&) const = default;

    static constexpr QSizeF fallbackScreenSize { 1280, 800 };

    // The two lower levels get a banner, the two higher a full-screen window. `screenSize` is the full
    // frame of the screen in points; without one a 1280 x 800 screen is assumed.
    static InterruptPresentation forLevel(RecoveryTriggerLevel level, std::optional<QSizeF> screenSize);
};
