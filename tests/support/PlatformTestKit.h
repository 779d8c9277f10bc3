#pragma once

#include "sensing/SensingBackend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const RunningApplication& application, std::ostream* os)
{
    *os << '{' << application.bundleIdentifier.value_or(QStringLiteral("<none>")).toStdString() << ", "
        << application.localizedName.value_or(QStringLiteral("<none>")).toStdString() << '}';
}

// Key, click and scroll events counted by kind.
struct InputEventCounts {
    int keys { 0 };
    int clicks { 0 };
    int scrolls { 0 };

    void add(InputEventKind kind)
    {
        switch (kind) {
        case InputEventKind::key:
            ++keys;
            break;
        case InputEventKind::click:
            ++clicks;
            break;
        case InputEventKind::scroll:
            ++scrolls;
            break;
        }
    }
    friend bool operator==(const InputEventCounts&, const InputEventCounts&) = default;
    friend void PrintTo(const InputEventCounts& c, std::ostream* os)
    {
        *os << "{keys " << c.keys << ", clicks " << c.clicks << ", scrolls " << c.scrolls << '}';
    }
};

// Sets an environment variable (or unsets it, with a null value) for the life of the object.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const std::optional<QByteArray>& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    QByteArray m_name;
    QByteArray m_previous;
    bool m_hadPrevious { false };
};

// Runs the event loop until the condition holds or the timeout passes; answers the condition.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Runs the event loop for the given time (to show that something does not happen).
void runEventLoop(std::chrono::milliseconds duration);

// Writes a file below a folder, creating the folders on the way.
void writeTextFile(const QString& path, const QByteArray& contents);

// Records every notice a sensing backend delivers, in order, as short words ("activated:<id>",
// "activated:none", "sleep", "wake", "lock", "unlock").
class RecordingSensingObserver final : public SensingObserver {
public:
    std::vector<std::optional<RunningApplication>> activations;
    QStringList notices;
    // Called during each notice, after it is recorded.
    std::function<void(const QString&)> onNotice;

    void applicationActivated(const std::optional<RunningApplication>& application) override;
    void systemWillSleep() override { record(QStringLiteral("sleep")); }
    void systemDidWake() override { record(QStringLiteral("wake")); }
    void screenLocked() override { record(QStringLiteral("lock")); }
    void screenUnlocked() override { record(QStringLiteral("unlock")); }

private:
    void record(const QString& notice);
};
