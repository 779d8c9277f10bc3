/*
 * Small test helpers that share no state: an environment override undone on destruction,
 * event-loop pumping with a deadline, a file writer that fails the test through gtest assertions,
 * and a sensing observer that logs each notice as a word and can forward it.
 */
#include "support/PlatformTestKit.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name, const std::optional<QByteArray>& value)
    : m_name(name)
    , m_previous(qgetenv(name))
    , m_hadPrevious(qEnvironmentVariableIsSet(name))
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (m_hadPrevious)
        qputenv(m_name.constData(), m_previous);
    else
        qunsetenv(m_name.constData());
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is checked before the deadline, so one that already holds answers true even
    // with a zero timeout; between checks the loop runs in 5 ms slices.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        runEventLoop(std::chrono::milliseconds(5));
    }
    return true;
}

void runEventLoop(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    // The timer quits this local loop after the duration, and events posted meanwhile are
    // processed by exec().
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

void writeTextFile(const QString& path, const QByteArray& contents)
{
    // ASSERT_* in a void helper returns from this helper only, not from the calling test.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // A short write fails the test; the file is closed when it goes out of scope.
    ASSERT_EQ(file.write(contents), contents.size());
}

void RecordingSensingObserver::applicationActivated(const std::optional<RunningApplication>& application)
{
    // A missing application and one without a bundle identifier both record "activated:none".
    activations.push_back(application);
    record(QStringLiteral("activated:")
        + (application ? application->bundleIdentifier.value_or(QStringLiteral("none")) : QStringLiteral("none")));
}

void RecordingSensingObserver::record(const QString& notice)
{
    notices << notice;
    // onNotice runs after the append, so it already sees the notice in notices.
    if (onNotice)
        onNotice(notice);
}
