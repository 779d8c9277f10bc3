#include "services/CalendarService.h"

#include "model/Clock.h"
#include "services/CalendarEventSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

CalendarService::CalendarService(CalendarEventSource& source, const Clock& clock)
    : m_source(source)
    , m_clock(clock)
{
}

CalendarService::~CalendarService() = default;

void CalendarService::refresh(std::function<void()> completion)
{
    if (m_hasRequestedAccess) {
        if (completion)
            completion();
        return;
    }
    m_hasRequestedAccess = true;
    std::weak_ptr<CalendarService*> weakSelf = m_self;
    m_source.requestFullAccess([weakSelf, completion = std::move(completion)](bool granted) {
        if (auto self = weakSelf.lock(); self && granted) {
            // A fresh grant must not be hidden behind an answer cached without access.
            (*self)->m_cachedContext.reset();
            (*self)->m_lastFetch.reset();
        }
        if (completion)
            completion();
    });
}

std::optional<CalendarContext> CalendarService::currentContext(int withinMinutes)
{
    const Date now = m_clock.now();
    if (m_lastFetch && m_cachedContext) {
        // A clock set backwards must not keep an old answer alive until it catches up.
        const double age = now - *m_lastFetch;
        if (age >= 0 && age < cacheDuration)
            return m_cachedContext;
    }
    if (m_source.authorizationStatus() != CalendarAuthorizationStatus::fullAccess)
        return std::nullopt;
    if (m_isFetching)
        return m_cachedContext;

    const Date end = now + double(withinMinutes) * 60;
    if (!std::isfinite(end.secondsSinceReferenceDate)) {
        m_cachedContext.reset();
        m_lastFetch = now;
        return std::nullopt;
    }
    m_isFetching = true;
    std::weak_ptr<CalendarService*> weakSelf = m_self;
    m_source.events(now, end, [weakSelf, now, end](std::vector<CalendarEvent> events) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        CalendarService& service = **self;
        service.m_isFetching = false;
        service.m_cachedContext = contextOf(std::move(events), now, end);
        service.m_lastFetch = now;
    });
    // Fresh when the source answered at once; otherwise the previous answer until the new one arrives.
    return m_cachedContext;
}

CalendarContext CalendarService::contextOf(std::vector<CalendarEvent> events, Date now, Date end)
{
    // An event already under way is no longer "next": only those starting at or after now count.
    std::erase_if(events, [now, end](const CalendarEvent& event) {
        return event.isAllDay || event.startDate < now || event.startDate >= end;
    });
    if (events.empty())
        return CalendarContext {};
    std::stable_sort(events.begin(), events.end(),
        [](const CalendarEvent& a, const CalendarEvent& b) { return a.startDate < b.startDate; });
    const CalendarEvent& next = events.front();
    const double minutes = std::trunc((next.startDate - now) / 60);
    return CalendarContext {
        .hasMeetingWithinMinutes = minutes < 1 ? 0 : int(std::min(minutes, double(std::numeric_limits<int>::max()))),
        .nextMeetingTitle = next.title,
    };
}
