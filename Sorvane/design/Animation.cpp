/*
 * Provides the timing pieces the views share: time sources, a test switch that makes transitions
 * instant, interpolated and looping values, and repaint drivers. An AnimationDriver repaints on
 * kick(), then runs its own timer or listens on the shared FrameGrid, and stops once isAnimating
 * turns false. FrameGrid ticks at its fastest listener's rate.
 */
#include "design/Animation.h"

#include "design/Environment.h"
#include "model/Clock.h"

#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace {

class SystemAnimationTimeSource final : public AnimationTimeSource {
public:
    double steadySeconds() const override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    Date date() const override { return SystemClock::shared().now(); }
};

std::atomic<bool> s_instant { false };

}

AnimationTimeSource& AnimationTimeSource::system()
{
    static SystemAnimationTimeSource source;
    return source;
}

void AnimationSettings::setInstant(bool instant)
{
    s_instant = instant;
}

bool AnimationSettings::instant()
{
    return s_instant;
}

double AnimatedValue::value(double now) const
{
    if (m_animation.duration <= 0.0)
        return m_to;
    // Outside the transition the value is held at its end points; inside it, the curve maps the
    // elapsed fraction. For example, going from 0 to 10 over 2 s starting at 5, the fraction at 6
    // is 0.5.
    const double fraction = (now - m_start) / m_animation.duration;
    if (fraction >= 1.0)
        return m_to;
    if (fraction <= 0.0)
        return m_from;
    return m_from + (m_to - m_from) * m_animation.curve.valueAt(fraction);
}

bool AnimatedValue::isAnimating(double now) const
{
    return m_animation.duration > 0.0 && now < m_start + m_animation.duration;
}

void AnimatedValue::set(double value)
{
    m_from = value;
    m_to = value;
    m_animation = Animation::none();
}

void AnimatedValue::animateTo(double target, double now, Animation animation)
{
    if (AnimationSettings::instant() || animation.duration <= 0.0) {
        set(target);
        return;
    }
    // Retargeting to the target already being approached keeps the running transition instead of
    // restarting its timing.
    if (target == m_to && isAnimating(now))
        return;
    m_from = value(now);
    m_to = target;
    m_start = now;
    m_animation = animation;
}

double RepeatingAnimation::progress(double now) const
{
    if (duration <= 0.0)
        return 1.0;
    // Time before start counts as zero, and legs counts the whole durations elapsed. With duration
    // 2 at 5 s in, legs is 2.5 and leg 2 is even, so the result is the eased value of 0.5; odd
    // legs run backwards.
    const double legs = std::max(0.0, now - start) / duration;
    const double leg = std::floor(legs);
    const double within = legs - leg;
    const double eased = curve.valueAt(within);
    if (autoreverses && static_cast<long long>(leg) % 2 == 1)
        return 1.0 - eased;
    return eased;
}

AnimationDriver::AnimationDriver(QWidget* widget, std::function<bool(double now)> isAnimating, int framesPerSecond)
    : QObject(widget)
    , m_widget(widget)
    , m_isAnimating(std::move(isAnimating))
{
    setFramesPerSecond(framesPerSecond);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AnimationDriver::tick);
}

void AnimationDriver::setFramesPerSecond(int framesPerSecond)
{
    m_framesPerSecond = std::max(1, framesPerSecond);
    // 1000 / 60 truncates to 16 ms, so the real rate is slightly above the one asked for; the
    // interval is never below 1 ms.
    m_timer.setInterval(std::max(1, 1000 / m_framesPerSecond));
}

double AnimationDriver::spacedFrameDelay(const std::function<double(double)>& progress, double now, double largestStep,
    double framesPerSecond, double longest)
{
    const double frame = 1.0 / framesPerSecond;
    // Waits on a grid of a fifth of a frame; a swing may turn within the longest wait, so every
    // point of the grid up to the wait is checked, not only its end.
    constexpr int gridPerFrame = 5;
    const double step = frame / gridPerFrame;
    const double from = progress(now);
    double delay = frame;
    // The scan starts at one whole frame, so the delay is never shorter than a frame. It lengthens
    // in fifths while each checked point stays within largestStep of the current progress, keeping
    // the last point that passed; at 60 fps the grid step is 1/300 s.
    for (int i = gridPerFrame; i * step <= longest + 1e-9; ++i) {
        if (std::abs(progress(now + i * step) - from) > largestStep + 1e-12)
            break;
        delay = i * step;
    }
    return delay;
}

int AnimationDriver::framesPerSecondFor(double travel, double duration, int maximum)
{
    constexpr double pixelsPerFrame = 0.25;
    if (duration <= 0)
        return maximum;
    // For example, 30 pixels over 0.5 s gives 30 / 0.25 / 0.5 = 240, clamped to 60, while 3 pixels
    // over 1 s gives 12.
    const double frames = std::ceil(std::abs(travel) / pixelsPerFrame / duration);
    return int(std::clamp(frames, 1.0, double(std::max(1, maximum))));
}

double AnimationDriver::now() const
{
    return Environment::timeSource(m_widget).steadySeconds();
}

FrameGrid::FrameGrid()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrameGrid::fire);
}

FrameGrid& FrameGrid::shared()
{
    static FrameGrid* grid = new FrameGrid;
    return *grid;
}

int FrameGrid::ticksPerFrame(int needed) const
{
    // With the grid at 60 and a listener needing 25, 60 / 25 floors to 2 ticks, which gives it 30
    // frames a second, never less than it asked for.
    return std::max(1, m_framesPerSecond / std::max(1, needed));
}

void FrameGrid::join(QObject* receiver, int framesPerSecond)
{
    // Only the first join watches for destruction, so a destroyed receiver's rate is dropped even
    // without a leave; a repeated join only updates the rate.
    if (!m_destroyed.contains(receiver))
        m_destroyed.insert(
            receiver, connect(receiver, &QObject::destroyed, this, [this, receiver] { forget(receiver); }));
    m_rates.insert(receiver, std::max(1, framesPerSecond));
    retime();
}

void FrameGrid::leave(QObject* receiver, QMetaObject::Connection& connection)
{
    QObject::disconnect(connection);
    connection = {};
    QObject::disconnect(m_destroyed.take(receiver));
    forget(receiver);
}

void FrameGrid::forget(QObject* receiver)
{
    m_destroyed.remove(receiver);
    if (m_rates.remove(receiver))
        retime();
}

void FrameGrid::retime()
{
    if (m_rates.isEmpty()) {
        m_timer.stop();
        return;
    }
    // The fastest listener sets the interval. The timer restarts only if the interval changed or
    // it was stopped, so a slower newcomer does not reset its timing.
    m_framesPerSecond = *std::max_element(m_rates.cbegin(), m_rates.cend());
    const int interval = std::max(1, 1000 / m_framesPerSecond);
    if (m_timer.interval() != interval || !m_timer.isActive())
        m_timer.start(interval);
}

void FrameGrid::fire()
{
    emit tick(++m_index);
}

void AnimationDriver::repaint()
{
    if (!m_widget)
        return;
    if (m_repaint)
        m_repaint();
    else
        m_widget->update();
}

void AnimationDriver::kick()
{
    repaint();
    if (!m_isAnimating || !m_isAnimating(now()))
        return;
    if (m_onGrid) {
        m_timer.stop();
        // Listening again counts the rate of the motion just started.
        QObject::disconnect(m_gridFrames);
        m_gridFrames = FrameGrid::shared().listen(this, &AnimationDriver::gridTick, m_framesPerSecond);
    } else if (!m_timer.isActive()) {
        m_timer.start();
    }
}

void AnimationDriver::tick()
{
    repaint();
    if (!m_isAnimating || !m_isAnimating(now()))
        stop();
}

void AnimationDriver::gridTick(quint64 index)
{
    // The modulo thins the shared ticks to this driver's rate, so drivers at the same rate repaint
    // on the same ticks.
    if (index % quint64(FrameGrid::shared().ticksPerFrame(m_framesPerSecond)) == 0)
        tick();
}

void AnimationDriver::stop()
{
    m_timer.stop();
    // Leaving drops this driver's rate, which can slow the grid down, or stop it when no listener
    // remains.
    if (m_gridFrames)
        FrameGrid::shared().leave(this, m_gridFrames);
}
