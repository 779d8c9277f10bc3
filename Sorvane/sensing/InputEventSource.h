#pragma once

#include <functional>

// What a global input source reports: only the kind of event, never a key code, character or
// pointer position.
enum class InputEventKind {
    key, // a key press
    click, // a primary or secondary button press
    scroll, // one scroll step in any direction
};

// Whether the session lets this process count input in every application.
enum class InputAccess {
    granted,
    denied,
    unknown,
};

// A listen-only source of input events from every application of the session (XInput2 raw events on
// X11). It reports facts; the global input monitor decides what they mean. All calls and every
// delivered event happen on the main thread.
class InputEventSource {
public:
    enum class StartResult {
        refused, // the system would not open the source; retrying at once is pointless
        running,
    };
    using EventHandler = std::function<void(InputEventKind)>;

    virtual ~InputEventSource() = default;

    // The session lets this process see which application is in front (on X11: the window manager
    // publishes the active window).
    virtual bool isAccessibilityTrusted() const = 0;
    virtual InputAccess inputAccess() const = 0;
    // Answers, when inputAccess() is unknown, whether a start would be allowed.
    virtual bool preflightInputAccess() const = 0;
    // Asks the system for input access where it has a consent step; answers whether access is granted.
    virtual bool requestInputAccess() = 0;

    // Starts delivering events to the handler until stop(). Called only while stopped.
    virtual StartResult start(EventHandler handler) = 0;
    // Stops delivery and drops the handler. Safe when not running.
    virtual void stop() = 0;
};
