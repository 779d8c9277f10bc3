#pragma once

#include "services/CalendarEventSource.h"

#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <memory>

class IcalCalendarFiles;
class QObject;

// The user's calendars as iCalendar files (see IcalCalendarFiles). There is no consent step: access is
// full while at least one of them can be read. Reading, parsing and expanding them run on a worker
// thread of the source's own, one question after another, so that a large or hostile calendar never
// holds up the GUI thread; each answer comes back on the thread that made the source.
class IcalCalendarSource final : public CalendarEventSource {
public:
    static constexpr const char* workerName = "com.sorvane.app.calendar";

    IcalCalendarSource();
    // Reads the calendars through `files`, which a test or benchmark may keep to look at afterwards.
    explicit IcalCalendarSource(std::shared_ptr<IcalCalendarFiles> files);
    // Stops the question under way at its next step and waits for that step, which ends soon (see
    // IcalCalendarFiles); no answer follows.
    ~IcalCalendarSource() override;
    IcalCalendarSource(const IcalCalendarSource&) = delete;
    IcalCalendarSource& operator=(const IcalCalendarSource&) = delete;

    CalendarAuthorizationStatus authorizationStatus() const override;
    void requestFullAccess(std::function<void(bool granted)> completion) override;
    void events(Date from, Date to, std::function<void(std::vector<CalendarEvent>)> completion) override;

    // Every calendar file that exists now, our own folder first, each group sorted by name.
    static QStringList calendarFiles();

private:
    // Used on the worker only.
    std::shared_ptr<IcalCalendarFiles> m_files;
    std::shared_ptr<std::atomic_bool> m_cancelled { std::make_shared<std::atomic_bool>(false) };
    // Receives the answers on the thread that made the source.
    std::unique_ptr<QObject> m_replies;
    QThreadPool m_worker;
};
