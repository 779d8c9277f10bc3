#pragma once

#include <functional>

class QObject;
class QRect;
class QWidget;

// What the desktop is told about our floating windows, so that the window manager keeps them above
// normal windows, on every workspace and out of the taskbar and pager. The X11 implementation lives in
// the platform layer; without one the windows carry only what Qt's own flags say.
class FloatingWindowHinting {
public:
    enum class Kind {
        banner, // a notification that never takes focus
        fullScreen, // covers a whole screen
        popover, // the tray icon's panel, which takes the focus while it shows
    };

    virtual ~FloatingWindowHinting() = default;

    // Before the window is first shown, and again whenever it is shown anew.
    virtual void apply(QWidget& window, Kind kind) = 0;
    // Whether a compositing manager runs, so that translucent windows blend; without one windows are
    // drawn opaque and shaped with a mask.
    virtual bool hasCompositor() const = 0;
    // Calls changed, on the main thread, with whether a compositing manager runs whenever one starts
    // or stops, for as long as context lives.
    virtual void watchCompositor(QObject& context, std::function<void(bool running)> changed) = 0;
    // Only presses inside area (in the window's own coordinates) reach the shown window; the rest go to
    // what lies below, as a drawn shadow should let them. An empty area gives the whole window back.
    virtual void setInputArea(QWidget& window, const QRect& area) = 0;
};
