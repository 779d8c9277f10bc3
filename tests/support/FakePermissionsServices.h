#pragma once

#include "services/DelayScheduler.h"
#include "services/PermissionsDesktop.h"
#include "services/ProcessControlling.h"

#include <map>
#include <vector>

// Runs scheduled actions only when the test moves its time along.
class ManualDelayScheduler final : public DelayScheduler {
public:
    Token schedule(double seconds, std::function<void()> action) override;
    void cancel(Token token) override;

    // Moves time forward, running every action that falls due on the way, in time order (actions
    // scheduled meanwhile included).
    void advance(double seconds);
    // Runs what is due now, like a turn of the event loop.
    void runDue() { advance(0); }
    std::size_t pendingCount() const { return m_pending.size(); }
    double now() const { return m_now; }

    // Every delay asked for, in order.
    std::vector<double> requestedDelays;

private:
    struct Pending {
        double dueAt;
        std::function<void()> action;
    };
    // Keyed by token, which grows with every schedule, so equal due times keep their order.
    std::map<Token, Pending> m_pending;
    Token m_nextToken { 0 };
    double m_now { 0 };
};

class FakePermissionsDesktop final : public PermissionsDesktop {
public:
    void showPermissionHelp(PermissionPane pane) override { helpShown.push_back(pane); }
    void revealInFileManager(const QString& path) override { revealed.push_back(path); }

    std::vector<PermissionPane> helpShown;
    std::vector<QString> revealed;
};

class FakeProcessControl final : public ProcessControlling {
public:
    QString applicationFilePath() const override { return filePath; }
    qint64 processId() const override { return pid; }
    bool startDetached(const QString& program, const QStringList& arguments) override;
    void quit() override { ++quitCount; }

    struct Start {
        QString program;
        QStringList arguments;
    };
    QString filePath { QStringLiteral("/opt/Sorvane/bin/sorvane") };
    qint64 pid { 4242 };
    bool startSucceeds { true };
    std::vector<Start> starts;
    int quitCount { 0 };
};
