#pragma once

#include "model/CognitiveLoadLevel.h"
#include "model/RecoveryType.h"

#include <QString>
#include <variant>

// What the status item's tooltip says: a running break with its countdown, a focus session with its
// length, the load level, or a paused monitoring. Payload seconds are whole, so two refreshes within
// the same second give equal states.
class MenuBarTooltipState {
public:
    struct Recovery {
        RecoveryType type { RecoveryType::walk };
        qint64 remainingSeconds { 0 };
        bool operator==(const Recovery&) const = default;
    };
    struct Focus {
        qint64 durationSeconds { 0 };
        bool operator==(const Focus&) const = default;
    };
    struct Idle {
        CognitiveLoadLevel level { CognitiveLoadLevel::fresh };
        bool operator==(const Idle&) const = default;
    };
    struct MonitoringPaused {
        bool operator==(const MonitoringPaused&) const = default;
    };

    static MenuBarTooltipState recovery(RecoveryType type, qint64 remainingSeconds)
    {
        return MenuBarTooltipState(Recovery { type, remainingSeconds });
    }
    static MenuBarTooltipState focus(qint64 durationSeconds) { return MenuBarTooltipState(Focus { durationSeconds }); }
    static MenuBarTooltipState idle(CognitiveLoadLevel level) { return MenuBarTooltipState(Idle { level }); }
    static MenuBarTooltipState monitoringPaused() { return MenuBarTooltipState(MonitoringPaused {}); }

    using Value = std::variant<Recovery, Focus, Idle, MonitoringPaused>;
    const Value& value() const { return m_value; }

    // The localized line, looked up afresh on every call.
    QString text() const;

    bool operator==(const MenuBarTooltipState&) const = default;

private:
    explicit MenuBarTooltipState(Value value)
        : m_value(value)
    {
    }

    Value m_value;
};
