#pragma once

#include "model/Date.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

enum class CalendarAuthorizationStatus {
    notDetermined,
    denied,
    fullAccess,
};

// One occurrence of a calendar event; a recurring event yields one per occurrence.
struct CalendarEvent {
    std::optional<QString> title; // none when the event has no title
    Date startDate;
    Date endDate;
    bool isAllDay { false };

    bool operator==(const CalendarEvent&) const = default;
};

// Where the calendar service finds the user's events. The real source reads iCalendar files
// (Sorvane/platform/IcalCalendarSource).
class CalendarEventSource {
public:
    virtual ~CalendarEventSource() = default;

    // Read afresh on every call, so access granted later takes effect without a new request.
    virtual CalendarAuthorizationStatus authorizationStatus() const = 0;
    // Asks for full access to events; `completion` receives whether it was granted.
    virtual void requestFullAccess(std::function<void(bool granted)> completion) = 0;
    // Every event occurrence that starts in [from, to), in the source's own order, handed to
    // `completion` on the caller's thread: at once, or later when the source works elsewhere.
    virtual void events(Date from, Date to, std::function<void(std::vector<CalendarEvent>)> completion) = 0;
};
