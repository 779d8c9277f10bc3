#pragma once

#include "services/CalendarEventSource.h"

// Answers with the events and access the test sets and counts every question. An access request is
// answered at once unless `answerLater` is set; then the test calls `answerAccess`.
class FakeCalendarEventSource final : public CalendarEventSource {
public:
    CalendarAuthorizationStatus authorizationStatus() const override
    {
        ++statusCount;
        return status;
    }
    void requestFullAccess(std::function<void(bool granted)> completion) override
    {
        ++requestCount;
        if (answerLater)
            pendingAnswer = std::move(completion);
        else
            completion(grant);
    }
    std::vector<CalendarEvent> events(Date from, Date to) override
    {
        queries.push_back({ from, to });
        return storedEvents;
    }
    void answerAccess(bool granted)
    {
        if (auto answer = std::exchange(pendingAnswer, nullptr))
            answer(granted);
    }

    struct Query {
        Date from;
        Date to;
    };

    CalendarAuthorizationStatus status { CalendarAuthorizationStatus::fullAccess };
    bool grant { true };
    bool answerLater { false };
    std::vector<CalendarEvent> storedEvents;
    std::vector<Query> queries;
    int requestCount { 0 };
    mutable int statusCount { 0 };
    std::function<void(bool)> pendingAnswer;
};
