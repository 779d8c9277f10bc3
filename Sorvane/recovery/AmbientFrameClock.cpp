#include "recovery/AmbientFrameClock.h"

#include <QMetaMethod>

AmbientFrameClock::AmbientFrameClock()
{
    m_timer.setInterval(1000 / framesPerSecond);
    connect(&m_timer, &QTimer::timeout, this, &AmbientFrameClock::tick);
}

AmbientFrameClock& AmbientFrameClock::shared()
{
    static AmbientFrameClock* clock = new AmbientFrameClock;
    return *clock;
}

void AmbientFrameClock::start()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void AmbientFrameClock::tick()
{
    // Listeners disconnect when their pulse stops or they are destroyed.
    if (!isSignalConnected(QMetaMethod::fromSignal(&AmbientFrameClock::frame))) {
        m_timer.stop();
        return;
    }
    emit frame();
}
