#include "services/QtTickTimer.h"

#include <cmath>

QtTickTimer::QtTickTimer()
{
    m_timer.setSingleShot(false);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // A copy, so that a firing that restarts or stops the timer does not destroy what is running.
        const std::function<void()> fire = m_onFire;
        if (fire)
            fire();
    });
}

void QtTickTimer::start(double interval, double tolerance, std::function<void()> onFire)
{
    m_timer.stop();
    m_onFire = std::move(onFire);
    const int milliseconds = std::max(1, static_cast<int>(std::lround(interval * 1000.0)));
    m_timer.setTimerType(tolerance >= 0.05 * interval ? Qt::CoarseTimer : Qt::PreciseTimer);
    m_timer.start(milliseconds);
}

void QtTickTimer::stop()
{
    m_timer.stop();
    m_onFire = nullptr;
}
