#pragma once

#include <QObject>

// The one low-rate frame timer of the break screens' slow ambient motion (the orb's and the
// countdown glow's breathing). Every pulse repaints on the same tick, so a window paints them in
// one pass, and the timer runs only while someone listens. Its ticks are every few of the shared
// FrameGrid's, where the countdown's glides and the breathing ring take theirs: ambient frames are
// frames those already paint.
class AmbientFrameClock final : public QObject {
    Q_OBJECT
public:
    // Enough for swells of 3.2 s and 4 s over soft gradients: between two frames a pixel changes by
    // about one 8-bit level at most, so the swell looks continuous at a fraction of the cost.
    static constexpr int framesPerSecond = 8;

    static AmbientFrameClock& shared();

    // Connects the receiver's slot to the frame tick and starts the timer.
    template<typename Receiver, typename Slot> QMetaObject::Connection listen(Receiver* receiver, Slot slot)
    {
        auto connection = connect(this, &AmbientFrameClock::frame, receiver, slot);
        start();
        return connection;
    }
    bool isRunning() const { return bool(m_grid); }

signals:
    void frame();

private:
    AmbientFrameClock();
    void start();
    void tick(quint64 index);

    QMetaObject::Connection m_grid;
};
