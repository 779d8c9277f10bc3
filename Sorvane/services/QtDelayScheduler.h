#pragma once

#include "services/DelayScheduler.h"

#include <QObject>
#include <unordered_map>

class QTimer;

// DelayScheduler on single-shot QTimers of the thread that owns it.
class QtDelayScheduler final : public DelayScheduler {
public:
    QtDelayScheduler();
    ~QtDelayScheduler() override;

    Token schedule(double seconds, std::function<void()> action) override;
    void cancel(Token token) override;

private:
    // Parent of the pending timers, so that they all go with the scheduler.
    QObject m_context;
    std::unordered_map<Token, QTimer*> m_timers;
    Token m_nextToken { 0 };
};
