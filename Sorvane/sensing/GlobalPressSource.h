#pragma once

#include <QPoint>
#include <functional>

// Presses of the primary or secondary mouse button anywhere in the session, in every application, with
// where the pointer was: what the popover needs to close on a click into another application. Only the
// press and the pointer's position are reported, never which key or what was clicked. Positions are in
// the coordinates of our windows' geometry. All calls and every report happen on the main thread.
class GlobalPressSource {
public:
    using PressHandler = std::function<void(QPoint globalPosition)>;

    virtual ~GlobalPressSource() = default;

    // Reports every press to the handler until stopWatchingPresses(); a second call replaces the handler.
    // Answers false, and reports nothing, where the session offers no global presses.
    virtual bool watchPresses(PressHandler handler) = 0;
    // Safe when not watching.
    virtual void stopWatchingPresses() = 0;
};
