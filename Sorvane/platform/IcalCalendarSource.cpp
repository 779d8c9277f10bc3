/*
 * Answers calendar questions by handing each one to a one-thread pool that calls
 * IcalCalendarFiles::events, then posting the result to a QObject the source owns, so the
 * completion runs on that object's thread. All jobs share one files object and one cancellation
 * flag through shared pointers. The destructor sets the flag, drops jobs not yet started and waits
 * for the running one, so no completion follows destruction.
 */
#include "platform/IcalCalendarSource.h"

#include "platform/IcalCalendarFiles.h"

#include <QFileInfo>
#include <QObject>
#include <algorithm>
#include <utility>

IcalCalendarSource::IcalCalendarSource()
    : IcalCalendarSource(std::make_shared<IcalCalendarFiles>())
{
}

IcalCalendarSource::IcalCalendarSource(std::shared_ptr<IcalCalendarFiles> files)
    : m_files(std::move(files))
    , m_replies(std::make_unique<QObject>())
{
    m_worker.setObjectName(QString::fromLatin1(workerName));
    // One thread, so questions run one after another and the files' caches need no lock.
    m_worker.setMaxThreadCount(1);
}

IcalCalendarSource::~IcalCalendarSource()
{
    // Set first so the running job stops at its next step and skips posting its answer.
    m_cancelled->store(true);
    // Jobs not yet started are dropped, so waitForDone waits only for the one under way.
    m_worker.clear();
    m_worker.waitForDone();
}

QStringList IcalCalendarSource::calendarFiles()
{
    return IcalCalendarFiles::calendarFiles();
}

CalendarAuthorizationStatus IcalCalendarSource::authorizationStatus() const
{
    const QStringList files = calendarFiles();
    const bool anyReadable = std::any_of(files.begin(), files.end(), [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isReadable();
    });
    return anyReadable ? CalendarAuthorizationStatus::fullAccess : CalendarAuthorizationStatus::denied;
}

void IcalCalendarSource::requestFullAccess(std::function<void(bool granted)> completion)
{
    // There is no prompt: the answer is whether some file is readable now, and the completion runs
    // at once on the calling thread.
    const bool granted = authorizationStatus() == CalendarAuthorizationStatus::fullAccess;
    if (completion)
        completion(granted);
}

void IcalCalendarSource::events(Date from, Date to, std::function<void(std::vector<CalendarEvent>)> completion)
{
    // The destructor waits for the worker, so `replies` outlives every job that posts to it.
    QObject* replies = m_replies.get();
    m_worker.start(
        [files = m_files, cancelled = m_cancelled, replies, from, to, completion = std::move(completion)]() mutable {
            std::vector<CalendarEvent> events = files->events(from, to, cancelled.get());
            // A cancelled question returns partial events; returning here keeps a cut-short answer
            // from reaching the caller.
            if (cancelled->load())
                return;
            QMetaObject::invokeMethod(
                replies,
                [completion = std::move(completion), events = std::move(events)]() mutable {
                    if (completion)
                        completion(std::move(events));
                },
                Qt::QueuedConnection);
        });
}
