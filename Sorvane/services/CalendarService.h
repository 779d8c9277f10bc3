#pragma once

#include "model/Date.h"
#include "services/CalendarContextProviding.h"

#include <memory>
#include <vector>

class CalendarEventSource;
struct CalendarEvent;
class Clock;

// The next timed event within a horizon, asked for on every evaluation. Access is requested once per
// run; answers are cached for a minute so the source is read at most once a minute. A source that
// answers later (the calendar files are read on a worker) leaves the previous answer in place until
// its new one arrives; a question while one is under way asks nothing more.
class CalendarService final : public CalendarContextProviding {
public:
    static constexpr double cacheDuration = 60;

    CalendarService(CalendarEventSource& source, const Clock& clock);
    ~CalendarService() override;

    void refresh(std::function<void()> completion) override;
    std::optional<CalendarContext> currentContext(int withinMinutes) override;

    // The context of the events the source gave for [now, end).
    static CalendarContext contextOf(std::vector<CalendarEvent> events, Date now, Date end);

    bool hasRequestedAccess() const { return m_hasRequestedAccess; }
    bool isFetching() const { return m_isFetching; }
    std::optional<CalendarContext> cachedContext() const { return m_cachedContext; }
    std::optional<Date> lastFetch() const { return m_lastFetch; }

private:
    CalendarEventSource& m_source;
    const Clock& m_clock;
    bool m_hasRequestedAccess { false };
    std::optional<CalendarContext> m_cachedContext;
    std::optional<Date> m_lastFetch;
    bool m_isFetching { false };
    // Lets a late access answer see that the service is gone.
    std::shared_ptr<CalendarService*> m_self { std::make_shared<CalendarService*>(this) };
};
