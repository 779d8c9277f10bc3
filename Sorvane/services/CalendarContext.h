#pragma once

#include <QString>
#include <optional>

// The next calendar event within a horizon.
struct CalendarContext {
    std::optional<int> hasMeetingWithinMinutes; // whole minutes until it starts, never below 0
    std::optional<QString> nextMeetingTitle;

    bool operator==(const CalendarContext&) const = default;
};
