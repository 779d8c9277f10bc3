#pragma once

#include <QObject>
#include <QTimer>

// The one low-rate frame timer of the break screens' slow ambient motion (the orb's and the
// countdown glow's breathing). Every pulse repaints on the same tick, so a window paints them in
// one pass, and the timer runs only while someone listens.
class AmbientFrameClock final : public QObject {
    Q_OBJECT
public:
    // Slow swells of 3.2 s and 4 s move a fraction of a pixel between frames at this rate.
    static constexpr int framesPerSecond = 15;

    static AmbientFrameClock& shared();

    // Connects the receiver's slot to the frame tick and starts the timer.
    template<typename Receiver, typename Slot> QMetaObject::Connection listen(Receiver* receiver, Slot slot)
    {
        auto connection = connect(this, &AmbientFrameClock::frame, receiver, slot);
        start();
        return connection;
    }
    bool isRunning() const { return m_timer.isActive(); }

signals:
    void frame();

private:
    AmbientFrameClock();
    void start();
    void tick();

    QTimer m_timer;
};
