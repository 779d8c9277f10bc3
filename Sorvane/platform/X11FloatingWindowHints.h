#pragma once

#include "recovery/FloatingWindowHinting.h"

#include <memory>

// EWMH hints for our floating windows on an X11 desktop: a banner is a notification (and utility) window,
// above, sticky and out of the taskbar and pager; the popover is a utility window with the same states; a
// full-screen window is above and full screen. The hints go onto the window before it is mapped, while
// they are still the client's to set; a window shown again before the window manager has let go of it
// (or one that shows) gets its states as requests to the manager as well, once the show that follows
// has mapped it. Outside X11 nothing is set and no compositor is reported.
//
// A compositing manager runs while some client owns the selection _NET_WM_CM_S<screen>; changes of its
// owner are followed through XFixes on the toolkit's own connection.
class X11FloatingWindowHints final : public FloatingWindowHinting {
public:
    X11FloatingWindowHints();
    ~X11FloatingWindowHints() override;

    void apply(QWidget& window, Kind kind) override;
    bool hasCompositor() const override;
    void watchCompositor(QObject& context, std::function<void(bool running)> changed) override;
    void setInputArea(QWidget& window, const QRect& area) override;

private:
    class CompositorWatch;
    std::unique_ptr<CompositorWatch> m_watch;
};
