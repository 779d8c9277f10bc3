/*
 * Schedules actions in virtual time: schedule files each action, due at the current time plus its
 * delay, under a rising token. advance then runs due actions one at a time, rescanning after each
 * one, so an action scheduled by another action still runs if it falls due before the target. The
 * process fake records each start request.
 */
#include "support/FakePermissionsServices.h"

DelayScheduler::Token ManualDelayScheduler::schedule(double seconds, std::function<void()> action)
{
    requestedDelays.push_back(seconds);
    const Token token = ++m_nextToken;
    // Negative delays clamp to zero, so schedule(-1, ...) is due at now.
    m_pending.emplace(token, Pending { m_now + std::max(0.0, seconds), std::move(action) });
    return token;
}

void ManualDelayScheduler::cancel(Token token)
{
    m_pending.erase(token);
}

void ManualDelayScheduler::advance(double seconds)
{
    const double target = m_now + seconds;
    for (;;) {
        auto next = m_pending.end();
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            // The strict < keeps the first match among equal due times, which is the lowest token
            // because the map iterates in key order.
            if (it->second.dueAt <= target && (next == m_pending.end() || it->second.dueAt < next->second.dueAt))
                next = it;
        }
        if (next == m_pending.end())
            break;
        m_now = std::max(m_now, next->second.dueAt);
        std::function<void()> action = std::move(next->second.action);
        m_pending.erase(next);
        action();
    }
    // The clock always ends at target; for example, from now 0, advance(5) with one action due at
    // 2 runs it at 2 and leaves now at 5.
    m_now = target;
}

bool FakeProcessControl::startDetached(const QString& program, const QStringList& arguments)
{
    starts.push_back({ program, arguments });
    return startSucceeds;
}
