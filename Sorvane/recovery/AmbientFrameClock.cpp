/*
 * A process-wide clock thins the shared FrameGrid's ticks down to framesPerSecond. The first
 * listen subscribes tick to the grid. After that, each grid tick either emits frame on every
 * ticksPerFrame-th index or, once no slot is connected to frame, leaves the grid.
 */
#include "recovery/AmbientFrameClock.h"

#include "design/Animation.h"

#include <QMetaMethod>

AmbientFrameClock::AmbientFrameClock() = default;

AmbientFrameClock& AmbientFrameClock::shared()
{
    static AmbientFrameClock* clock = new AmbientFrameClock;
    return *clock;
}

void AmbientFrameClock::start()
{
    // The m_grid check keeps repeated listen calls from subscribing to the grid more than once.
    if (!m_grid)
        m_grid = FrameGrid::shared().listen(this, &AmbientFrameClock::tick, framesPerSecond);
}

void AmbientFrameClock::tick(quint64 index)
{
    // Listeners disconnect when their pulse stops or they are destroyed.
    if (!isSignalConnected(QMetaMethod::fromSignal(&AmbientFrameClock::frame))) {
        FrameGrid::shared().leave(this, m_grid);
        return;
    }
    // For example, if ticksPerFrame returns 4, frame is emitted for indexes 0, 4, 8 and so on.
    if (index % quint64(FrameGrid::shared().ticksPerFrame(framesPerSecond)) == 0)
        emit frame();
}
