#pragma once

#include "model/Date.h"
#include "services/CalendarContextProviding.h"

#include <memory>

class CalendarEventSource;
class Clock;

// The next timed event within a horizon, asked for on every evaluation. Access is requested once per
// run; answers are cached for a minute so the source is read at most once a minute.
class CalendarService final : public CalendarContextProviding {
public:
    static constexpr double cacheDuration = 60;

    CalendarService(CalendarEventSource& source, const Clock& clock);
    ~CalendarService() override;

    void refresh(std::function<void()> completion) override;
    std::optional<CalendarContext> currentContext(int withinMinutes) override;
    // Uncached: none without full access or when the horizon cannot be formed.
    std::optional<CalendarContext> fetchContext(int withinMinutes);

    bool hasRequestedAccess() const { return m_hasRequestedAccess; }
    std::optional<CalendarContext> cachedContext() const { return m_cachedContext; }
    std::optional<Date> lastFetch() const { return m_lastFetch; }

private:
    CalendarEventSource& m_source;
    const Clock& m_clock;
    bool m_hasRequestedAccess { false };
    std::optional<CalendarContext> m_cachedContext;
    std::optional<Date> m_lastFetch;
    // Lets a late access answer see that the service is gone.
    std::shared_ptr<CalendarService*> m_self { std::make_shared<CalendarService*>(this) };
};
