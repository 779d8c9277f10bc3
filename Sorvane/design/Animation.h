#pragma once

#include "design/Easing.h"
#include "model/Date.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

// Where animations read the time. Transitions run on the monotonic clock; phase-locked loops (the
// ring's pulse) read the wall clock so that every view breathes in step. Views find their source
// through Environment::timeSource(), so a preview or a test can pin the time for a whole subtree.
class AnimationTimeSource {
public:
    virtual ~AnimationTimeSource() = default;
    virtual double steadySeconds() const = 0;
    virtual Date date() const = 0;

    static AnimationTimeSource& system();
};

// One transition: how long and along which curve.
struct Animation {
    double duration { 0.0 };
    CubicBezier curve { Easing::linear };

    static constexpr Animation easeOut(double duration) { return { duration, Easing::easeOut }; }
    static constexpr Animation easeInOut(double duration) { return { duration, Easing::easeInOut }; }
    static constexpr Animation none() { return { 0.0, Easing::linear }; }
};

// Process-wide switch for tests: every transition started while it is on completes at once.
namespace AnimationSettings {
void setInstant(bool instant);
bool instant();
}

// A double that moves to its target over time. Retargeting mid-flight starts from the value shown
// at that moment, so reversals never jump.
class AnimatedValue {
public:
    explicit AnimatedValue(double initial = 0.0)
        : m_from(initial)
        , m_to(initial)
    {
    }

    double value(double now) const;
    double target() const { return m_to; }
    bool isAnimating(double now) const;

    // Jumps without animation.
    void set(double value);
    void animateTo(double target, double now, Animation animation);

private:
    double m_from { 0.0 };
    double m_to { 0.0 };
    double m_start { 0.0 };
    Animation m_animation {};
};

// An endless loop from 0 to 1 (and back, when it auto-reverses), eased per leg. Pure: the value is
// a function of the time since the loop began.
struct RepeatingAnimation {
    double start { 0.0 };
    double duration { 1.0 };
    CubicBezier curve { Easing::easeInOut };
    bool autoreverses { true };

    double progress(double now) const;
};

// The one frame timer shared by motions that repaint together: it ticks as often as the fastest of
// its listeners needs, and a slower one takes every so many ticks. Motions of one screen on it
// repaint in the same frames: a frame's fixed cost (the window's clearing, its layers underneath and
// its copy to the display) is paid once for all of them, and the slower ones add no frames.
class FrameGrid final : public QObject {
    Q_OBJECT
public:
    static FrameGrid& shared();

    // Ticks a second: the most any listener needs.
    int framesPerSecond() const { return m_framesPerSecond; }
    // Ticks between two frames of a listener that needs framesPerSecond: as many as still give it
    // at least that rate.
    int ticksPerFrame(int framesPerSecond) const;

    bool isRunning() const { return m_timer.isActive(); }
    // Connects the receiver's slot (taking the tick's index), counts its rate (again, when it
    // listens again) and starts the timer.
    template<typename Receiver, typename Slot>
    QMetaObject::Connection listen(Receiver* receiver, Slot slot, int framesPerSecond)
    {
        auto connection = connect(this, &FrameGrid::tick, receiver, slot);
        join(receiver, framesPerSecond);
        return connection;
    }
    // Disconnects the receiver; its rate no longer counts.
    void leave(QObject* receiver, QMetaObject::Connection& connection);

signals:
    void tick(quint64 index);

private:
    FrameGrid();
    void join(QObject* receiver, int framesPerSecond);
    void forget(QObject* receiver);
    void retime();
    void fire();

    QTimer m_timer;
    quint64 m_index { 0 };
    int m_framesPerSecond { 1 };
    QHash<QObject*, int> m_rates;
    QHash<QObject*, QMetaObject::Connection> m_destroyed;
};

// Keeps a widget repainting while any of its animations runs, at a steady frame rate, and stops
// by itself when they are done.
class AnimationDriver : public QObject {
    Q_OBJECT
public:
    AnimationDriver(QWidget* widget, std::function<bool(double now)> isAnimating, int framesPerSecond = 60);

    // The widget's animation time (Environment::timeSource()).
    double now() const;
    // Repaints now and keeps repainting while isAnimating says so.
    void kick();
    // What a repaint does, when not the widget's update() (a drawing that reaches past the widget).
    void setRepaint(std::function<void()> repaint) { m_repaint = std::move(repaint); }
    bool isRunning() const { return m_timer.isActive() || bool(m_gridFrames); }
    int framesPerSecond() const { return m_framesPerSecond; }
    // For the animations started from now on.
    void setFramesPerSecond(int framesPerSecond);
    // Frames on the shared FrameGrid, for the animations started from now on.
    void setOnFrameGrid(bool onGrid) { m_onGrid = onGrid; }

    // Frames a second enough for a motion of travel device pixels over duration seconds: nothing
    // moves more than a quarter of a pixel between two frames, and never more than maximum.
    static int framesPerSecondFor(double travel, double duration, int maximum = 60);
    // Seconds to the next frame of an endless motion whose progress at a time is progress(t): the
    // longest wait, from one frame at framesPerSecond up to longest, over which the progress moves
    // no more than largestStep (its step between two such frames where it moves fastest). Where it
    // barely moves, near the turns of a swing, frames are spaced out and the largest step between
    // two stays the same.
    static double spacedFrameDelay(const std::function<double(double)>& progress, double now, double largestStep,
        double framesPerSecond, double longest);

private:
    void tick();
    void gridTick(quint64 index);
    void stop();
    void repaint();

    QPointer<QWidget> m_widget;
    std::function<bool(double)> m_isAnimating;
    std::function<void()> m_repaint;
    QTimer m_timer;
    int m_framesPerSecond { 60 };
    bool m_onGrid { false };
    QMetaObject::Connection m_gridFrames;
};
