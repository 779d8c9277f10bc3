#pragma once

#include "services/CalendarEventSource.h"

#include <QCoreApplication>
#include <utility>

// Answers with the events and access the test sets and counts every question. An access request is
// answered at once unless `answerLater` is set; then the test calls `answerAccess`. The same holds for
// events with `answerEventsLater` and `answerEvents`. With `answerEventsQueued` the events as they stand at
// the question are handed over on the next turn of the event loop, as the calendar files' worker does.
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
    void events(Date from, Date to, std::function<void(std::vector<CalendarEvent>)> completion) override
    {
        queries.push_back({ from, to });
        if (answerEventsQueued) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [completion = std::move(completion), events = storedEvents]() mutable {
                    completion(std::move(events));
                },
                Qt::QueuedConnection);
        } else if (answerEventsLater)
            pendingEvents = std::move(completion);
        else
            completion(storedEvents);
    }
    void answerEvents()
    {
        if (auto answer = std::exchange(pendingEvents, nullptr))
            answer(storedEvents);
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
    bool answerEventsLater { false };
    bool answerEventsQueued { false };
    std::vector<CalendarEvent> storedEvents;
    std::vector<Query> queries;
    int requestCount { 0 };
    mutable int statusCount { 0 };
    std::function<void(bool)> pendingAnswer;
    std::function<void(std::vector<CalendarEvent>)> pendingEvents;
};
