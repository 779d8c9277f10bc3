#pragma once

#include "sensing/GlobalPressSource.h"
#include "sensing/InputEventSource.h"
#include "sensing/MonotonicClock.h"

#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

class QSocketNotifier;
class XcbConnection;

// Counts input in every application of an X11 session through XInput2 raw events on the root window,
// over a connection of its own. Only the event type and the button number are read, never a key code.
// Raw events reach every client that selects them, whatever grabs are active, from XInput 2.1 on;
// older servers and Wayland sessions are refused.
//
// It also remembers when the pointer last moved, for the desktop backend's idle fact, and reports
// primary and secondary button presses with the pointer's position to whoever watches presses (the
// popover, while it shows). Counting and watching share the one connection, which stays open while
// either runs.
class XInputEventSource final : public InputEventSource, public GlobalPressSource {
public:
    // After a pointer movement, movement is not listened to for this long: a moving mouse sends
    // hundreds of events a second and one per interval tells as much.
    static constexpr std::chrono::milliseconds motionSamplingInterval { 500 };
    // While input keeps coming, the connection is read once per interval instead of once per event:
    // the events wait in the socket, every one is still counted, and a typing user costs one wake-up
    // a second. The first event after a quiet interval is read at once.
    static constexpr std::chrono::milliseconds batchInterval { 1000 };

    explicit XInputEventSource(const MonotonicClock& clock = MonotonicClock::system());
    ~XInputEventSource() override;

    XInputEventSource(const XInputEventSource&) = delete;
    XInputEventSource& operator=(const XInputEventSource&) = delete;

    // Whether this session offers XInput 2.1 raw events (asks the server over a short connection).
    static bool isAvailable();

    // An X11 session whose window manager publishes the active window.
    bool isAccessibilityTrusted() const override;
    // Granted when XInput 2.1 raw events are available, denied otherwise; X11 has no consent step.
    InputAccess inputAccess() const override;
    bool preflightInputAccess() const override;
    // There is nothing to ask for; answers whether access is granted.
    bool requestInputAccess() override;

    StartResult start(EventHandler handler) override;
    void stop() override;
    // Whether input is being counted.
    bool isRunning() const { return m_connection && m_counting; }

    bool watchPresses(PressHandler handler) override;
    void stopWatchingPresses() override;
    bool isWatchingPresses() const { return m_connection && m_pressHandler; }

    // Seconds since the last raw pointer motion seen while running; none before the first one and
    // while stopped. Accurate to the motion sampling interval.
    std::optional<double> secondsSincePointerMoved() const;
    // When raw motion began to be listened to (the last start); none while stopped. Until the first
    // movement is seen, the pointer has not moved since then.
    std::optional<MonotonicClock::TimePoint> listeningSince() const { return m_listeningSince; }
    const MonotonicClock& clock() const { return m_clock; }

private:
    // Opens the connection unless it is open; false when the session refuses it.
    bool openConnection();
    void closeConnection();
    // Reads every waiting event; answers whether there was any.
    bool readEvents();
    void readAndBatch();
    void readBatch();
    void handleGenericEvent(uint16_t eventType, uint32_t detail);
    void selectEvents(bool withMotion);
    void deliver(InputEventKind kind);
    void reportPress();

    const MonotonicClock& m_clock;
    std::unique_ptr<XcbConnection> m_connection;
    QSocketNotifier* m_notifier { nullptr };
    uint8_t m_xinputOpcode { 0 };
    EventHandler m_handler;
    bool m_counting { false };
    PressHandler m_pressHandler;
    std::optional<MonotonicClock::TimePoint> m_lastMotion;
    std::optional<MonotonicClock::TimePoint> m_listeningSince;
    QTimer m_motionResume;
    QTimer m_batch;
};
