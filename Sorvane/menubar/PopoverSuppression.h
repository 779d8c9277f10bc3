#pragma once

#include "sensing/MonotonicClock.h"
#include "services/DelayScheduler.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <optional>

class QWindow;

// The popover as suppression drives it; implemented by the menu-bar controller once the popover exists.
class SuppressiblePopover {
public:
    virtual ~SuppressiblePopover() = default;

    // Fully transparent, parked off-screen, hidden, and AppState told that it is not visible.
    virtual void hideForSuppression() = 0;
    // Back to full opacity; it stays hidden.
    virtual void restoreOpacity() = 0;
    virtual void closePopover() = 0;
    virtual bool isPopoverWindow(const QWindow* window) const = 0;
};

// Keeps the popover out of the way while a prompt window or the context menu is up: a nesting depth, in
// force while above 0 and for 0.3 s after it drops back to 0. While in force the popover cannot show,
// status-item clicks are ignored and the status item is not updated; stray reappearances are hidden
// again 0.05, 0.12 and 0.2 s after the last end. Main thread only.
class PopoverSuppression final : public QObject {
    Q_OBJECT

public:
    static constexpr double graceSeconds = 0.3;
    static constexpr std::array<double, 3> rehideDelays { 0.05, 0.12, 0.2 };

    PopoverSuppression(const MonotonicClock& clock, DelayScheduler& scheduler, QObject* parent = nullptr);
    ~PopoverSuppression() override;

    // None until the popover is built.
    void setPopover(SuppressiblePopover* popover) { m_popover = popover; }

    void begin();
    // An end without a matching begin stays at depth 0 and still starts the grace.
    void end();
    // Free at once: no grace, depth 0; the popover is neither shown nor hidden.
    void reset();

    bool isInForce() const;
    int depth() const { return m_depth; }
    bool isInGrace() const { return m_graceUntil.has_value(); }

    // A window of ours became active: while in force the popover may not come forward.
    void handleWindowActivated(QWindow* window);

signals:
    // Suppression is no longer in force (the grace ran out, or a reset): whatever was held back, such as
    // the status item's look, may be brought up to date.
    void released();

private:
    void hidePopover();
    void finishGrace();
    void rehideIfInForce();
    void installActivationObserver();

    const MonotonicClock& m_clock;
    DelayScheduler& m_scheduler;
    SuppressiblePopover* m_popover { nullptr };
    int m_depth { 0 };
    std::optional<MonotonicClock::TimePoint> m_graceUntil;
    std::optional<DelayScheduler::Token> m_delayedEnd;
    bool m_observesActivation { false };
};
