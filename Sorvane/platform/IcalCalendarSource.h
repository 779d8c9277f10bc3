#pragma once

#include "services/CalendarEventSource.h"

#include <QDateTime>
#include <QStringList>
#include <map>
#include <memory>

struct icalcomponent_impl;

// The user's calendars as iCalendar files: our own folder $XDG_CONFIG_HOME/com.sorvane.app/calendars/*.ics
// and Evolution's local calendars $XDG_DATA_HOME/evolution/calendar/*/calendar.ics. There is no consent
// step: access is full while at least one of them can be read. Recurring events are expanded.
class IcalCalendarSource final : public CalendarEventSource {
public:
    // A series that would need more steps than this to reach the window is cut short, so that one odd
    // rule cannot stall the caller.
    static constexpr int maximumRecurrenceSteps = 100000;

    IcalCalendarSource();
    ~IcalCalendarSource() override;
    IcalCalendarSource(const IcalCalendarSource&) = delete;
    IcalCalendarSource& operator=(const IcalCalendarSource&) = delete;

    CalendarAuthorizationStatus authorizationStatus() const override;
    void requestFullAccess(std::function<void(bool granted)> completion) override;
    std::vector<CalendarEvent> events(Date from, Date to) override;

    // Every calendar file that exists now, our own folder first, each group sorted by name.
    static QStringList calendarFiles();

private:
    struct ComponentDeleter {
        void operator()(icalcomponent_impl* component) const;
    };
    // A parsed file is kept until the file changes, so that a query reads nothing while the calendars
    // stay as they are.
    struct ParsedFile {
        QDateTime modified;
        QDateTime metadataChanged;
        qint64 size { -1 };
        std::unique_ptr<icalcomponent_impl, ComponentDeleter> root;
    };

    const ParsedFile* parsedFile(const QString& path);

    std::map<QString, ParsedFile> m_files;
};
