/*
 * Installs a process-wide Qt message handler that keeps messages of one logging category in a
 * shared, mutex-guarded list and passes every other message to the handler that was installed
 * before it. The constructor sets the category, empties the list and installs the handler. The
 * destructor puts the earlier handler back and empties both. Readers take a copy of the list under
 * the lock.
 */
#include "support/LogCapture.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace {

// Shared by every LogCapture; constructing another one replaces the category, empties the entries
// and saves the handler then installed as previous.
struct CaptureState {
    QMutex mutex;
    QByteArray category;
    QList<LogCapture::Entry> entries;
    QtMessageHandler previous { nullptr };
};

CaptureState& state()
{
    static CaptureState instance;
    return instance;
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    CaptureState& s = state();
    {
        QMutexLocker lock(&s.mutex);
        // A message with no category pointer never matches.
        if (context.category && s.category == context.category) {
            s.entries.append({ type, message });
            return;
        }
    }
    // Called after the lock is released, so a previous handler that logs again can re-enter here
    // without blocking on the mutex.
    if (s.previous)
        s.previous(type, context, message);
}

}

LogCapture::LogCapture(const char* category)
{
    CaptureState& s = state();
    QMutexLocker lock(&s.mutex);
    s.category = category;
    s.entries.clear();
    s.previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture()
{
    CaptureState& s = state();
    QMutexLocker lock(&s.mutex);
    qInstallMessageHandler(s.previous);
    s.category.clear();
    s.entries.clear();
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    QMutexLocker lock(&state().mutex);
    return state().entries;
}

QStringList LogCapture::messages() const
{
    QStringList result;
    for (const Entry& entry : entries())
        result << entry.message;
    return result;
}

bool LogCapture::contains(QtMsgType type, const QString& message) const
{
    for (const Entry& entry : entries()) {
        if (entry.type == type && entry.message == message)
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    QMutexLocker lock(&state().mutex);
    state().entries.clear();
}
