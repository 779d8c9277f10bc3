#pragma once

#include <QString>
#include <QStringList>

// The running process as far as a relaunch needs it. The real implementation is QtProcessControl.
class ProcessControlling {
public:
    virtual ~ProcessControlling() = default;

    virtual QString applicationFilePath() const = 0;
    virtual qint64 processId() const = 0;
    // Starts a program that outlives this process; answers whether it started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Leaves the event loop; the process ends afterwards.
    virtual void quit() = 0;
};
