/*
 * Runs each scheduled action once from a single-shot timer parented to an inner QObject. A
 * token-to-timer map lets cancel() find a pending timer; firing or cancelling removes the entry.
 */
#include "services/QtDelayScheduler.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

QtDelayScheduler::QtDelayScheduler() = default;

QtDelayScheduler::~QtDelayScheduler() = default;

DelayScheduler::Token QtDelayScheduler::schedule(double seconds, std::function<void()> action)
{
    // Tokens start at 1 and only increase, so 0 is never handed out.
    const Token token = ++m_nextToken;
    auto* timer = new QTimer(&m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &m_context, [this, token, timer, action = std::move(action)] {
        // The entry is erased before the action runs, so cancelling a token that has already fired
        // does nothing.
        m_timers.erase(token);
        timer->deleteLater();
        // Copied out first: the action may destroy this scheduler.
        const std::function<void()> run = action;
        run();
    });
    m_timers.emplace(token, timer);
    // Non-finite and negative delays become 0 ms, and the rest are clamped to the int millisecond
    // range: 1.5 becomes 1500 ms.
    const double milliseconds = std::isfinite(seconds) ? std::max(0.0, seconds * 1000.0) : 0.0;
    timer->start(static_cast<int>(std::min(milliseconds, double(std::numeric_limits<int>::max()))));
    return token;
}

void QtDelayScheduler::cancel(Token token)
{
    if (auto found = m_timers.find(token); found != m_timers.end()) {
        found->second->stop();
        found->second->deleteLater();
        m_timers.erase(found);
    }
}
