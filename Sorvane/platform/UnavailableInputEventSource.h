#pragma once

#include "sensing/InputEventSource.h"

// The input source of a session that lets no application count input in other applications or see
// which one is in front (Wayland, no display server): access is denied and every start is refused, so
// counting falls back to our own windows.
class UnavailableInputEventSource final : public InputEventSource {
public:
    bool isAccessibilityTrusted() const override { return false; }
    InputAccess inputAccess() const override { return InputAccess::denied; }
    bool preflightInputAccess() const override { return false; }
    bool requestInputAccess() override { return false; }
    StartResult start(EventHandler) override { return StartResult::refused; }
    void stop() override { }
};
