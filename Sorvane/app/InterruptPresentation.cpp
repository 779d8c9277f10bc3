/*
 * Derives how a prompt is shown from its level: a banner for the two lower levels, a full-screen
 * window for the two higher ones. Each size is a fraction of the screen, capped by fixed maxima.
 */
#include "app/InterruptPresentation.h"

#include <algorithm>

InterruptPresentation InterruptPresentation::forLevel(RecoveryTriggerLevel level, std::optional<QSizeF> screenSize)
{
    const QSizeF screen = screenSize.value_or(fallbackScreenSize);
    const double usableHeight = screen.height() * 0.9;
    switch (level) {
    case RecoveryTriggerLevel::light:
    case RecoveryTriggerLevel::recommended:
        return InterruptPresentation { InterruptPresentationStyle::banner, QSizeF(360, 216),
            QSizeF(360, std::min(usableHeight * 0.82, 520.0)), false };
    case RecoveryTriggerLevel::highPriority:
    case RecoveryTriggerLevel::immersive:
        break;
    }
    // Example with the 1280 x 800 fallback: the usable height is 720 and the width min(1013.76,
    // 620) = 620. The prompt height is min(489.6, 480) = 480 and the break height is min(648, 640)
    // = 640.
    const double width = std::min(screen.width() * 0.9 * 0.88, 620.0);
    return InterruptPresentation { InterruptPresentationStyle::modal,
        QSizeF(width, std::min(usableHeight * 0.68, 480.0)), QSizeF(width, std::min(usableHeight * 0.9, 640.0)), true };
}
