#pragma once

#include "sensing/InputEventSource.h"

// A scripted input source: tests set the access answers, refuse starts and deliver events by hand.
class FakeInputEventSource final : public InputEventSource {
public:
    bool trusted { true };
    InputAccess access { InputAccess::granted };
    bool preflight { false };
    // What requestInputAccess() turns access into, and answers.
    InputAccess accessAfterRequest { InputAccess::granted };
    bool refuseStart { false };

    int startAttempts { 0 };
    int stopCalls { 0 };
    int accessRequests { 0 };

    bool isAccessibilityTrusted() const override { return trusted; }
    InputAccess inputAccess() const override { return access; }
    bool preflightInputAccess() const override { return preflight; }
    bool requestInputAccess() override;

    StartResult start(EventHandler handler) override;
    void stop() override;

    bool isRunning() const { return static_cast<bool>(m_handler); }
    // Delivers `count` events of one kind; nothing happens while stopped.
    void deliver(InputEventKind kind, int count = 1);

private:
    EventHandler m_handler;
};
