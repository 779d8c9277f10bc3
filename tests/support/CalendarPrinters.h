/*
 * Prints a calendar answer for gtest failure messages, writing "none" for a missing meeting
 * horizon or title so that both fields always appear.
 */
#pragma once

#include "services/CalendarContext.h"

#include <ostream>

// Readable gtest output for calendar answers.
inline void PrintTo(const CalendarContext& context, std::ostream* os)
{
    *os << "CalendarContext(minutes=";
    if (context.hasMeetingWithinMinutes)
        *os << *context.hasMeetingWithinMinutes;
    else
        *os << "none";
    *os << ", title=" << (context.nextMeetingTitle ? context.nextMeetingTitle->toStdString() : "none") << ')';
}
