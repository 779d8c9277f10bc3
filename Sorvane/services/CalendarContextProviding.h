#pragma once

#include "services/CalendarContext.h"

#include <functional>
#include <optional>

// The user's next calendar event, so that a long break can give way to a short one before a meeting.
// The real implementation is the calendar service over iCalendar files (Sorvane/services/ with its
// libical adapter in Sorvane/platform/).
class CalendarContextProviding {
public:
    virtual ~CalendarContextProviding() = default;

    // Asks for calendar access once per run; `completion` runs when that is settled.
    virtual void refresh(std::function<void()> completion) = 0;
    // None without calendar access.
    virtual std::optional<CalendarContext> currentContext(int withinMinutes) = 0;
};
