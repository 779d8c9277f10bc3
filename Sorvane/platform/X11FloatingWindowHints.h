#pragma once

#include "recovery/FloatingWindowHinting.h"

// EWMH hints for our floating windows on an X11 desktop: a banner is a notification (and utility) window,
// above, sticky and out of the taskbar and pager; the popover is a utility window with the same states; a
// full-screen window is above and full screen. The hints go onto the window before it is mapped, while
// they are still the client's to set. Outside X11 nothing is set and no compositor is reported.
class X11FloatingWindowHints final : public FloatingWindowHinting {
public:
    void apply(QWidget& window, Kind kind) override;
    bool hasCompositor() const override;
};
