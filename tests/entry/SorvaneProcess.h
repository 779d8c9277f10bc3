#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// The real Sorvane program (its path comes from SORVANE_BINARY) run as a child process with the
// environment at construction, so its XDG folders are the caller's at that time. Waiting runs the caller's event loop,
// so objects of the test process keep answering (D-Bus calls, X11 events) while it waits.
class SorvaneProcess {
public:
    SorvaneProcess();
    ~SorvaneProcess();

    // Timers and wall-clock time run `factor` times as fast (libfaketime), starting `offsetSeconds` after
    // the real time. The offset must not be negative: it moves the monotonic clock too.
    void runFaster(int factor, qint64 offsetSeconds = 0);
    // Loads the library into the program ahead of its own (LD_PRELOAD), after any loaded so far.
    void preload(const QString& library);
    QProcessEnvironment& environment() { return m_environment; }

    void start(const QStringList& arguments = {});
    // Runs the event loop until the process has ended; false on timeout.
    bool waitForExit(std::chrono::milliseconds timeout);
    // Runs the event loop until the process has written `text` to stderr; false on timeout or exit.
    bool waitForStandardError(const QString& text, std::chrono::milliseconds timeout);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    void signal(int signalNumber);

    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QString standardError();
    qint64 processId() const { return m_process.processId(); }

    static QString binary();

private:
    QProcess m_process;
    QProcessEnvironment m_environment;
    QByteArray m_standardError;
    QTemporaryDir m_fontconfig;
};

// Runs the event loop until `condition` holds; false on timeout.
bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Runs xdotool with the arguments and expects it to succeed.
void xdotool(const QStringList& arguments);
// The store file of the XDG data folder of this moment.
QString storePath();
// The rows of one query on that store, over a read-only connection of the test's own, each row as text
// columns; none when it cannot be read.
std::vector<QStringList> storeQuery(const char* sql);
// Starts trayer, an XEmbed tray host, as a strip at the top right of the screen.
void startTrayHost(QProcess& tray);
