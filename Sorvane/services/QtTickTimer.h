#pragma once

#include "services/TickTimer.h"

#include <QTimer>

// TickTimer on a QTimer of the thread that owns it (the GUI thread). Qt timers take no explicit
// tolerance; a tolerance of 5 % of the interval or more selects a coarse timer, which may fire that
// much early or late so that wake-ups are bundled.
class QtTickTimer final : public TickTimer {
public:
    QtTickTimer();

    void start(double interval, double tolerance, std::function<void()> onFire) override;
    void stop() override;
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onFire;
};
