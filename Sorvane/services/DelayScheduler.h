#pragma once

#include <QtGlobal>
#include <functional>

// Runs an action once, on the main thread, after a delay. Destroying the scheduler drops every pending
// action. The real implementation is QtDelayScheduler; tests step a manual one.
class DelayScheduler {
public:
    using Token = quint64;

    virtual ~DelayScheduler() = default;

    // A delay of 0 runs the action on a later turn of the event loop, never inside this call.
    virtual Token schedule(double seconds, std::function<void()> action) = 0;
    // Forgets a pending action; a token that already ran or was cancelled is ignored.
    virtual void cancel(Token token) = 0;
};
