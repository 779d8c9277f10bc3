/*
 * Refreshes the cache stamp of the empty weather slot, then calls the completion at once.
 */
#include "services/AppWeatherService.h"

#include "model/Clock.h"

AppWeatherService::AppWeatherService(const Clock& clock)
    : m_clock(clock)
{
}

void AppWeatherService::refresh(std::function<void()> completion)
{
    const Date now = m_clock.now();
    // The context is never set, so isFresh is always false and every call restamps the fetch time.
    const bool isFresh = m_lastFetch && now - *m_lastFetch < cacheDuration && m_cachedContext;
    if (!isFresh) {
        m_cachedContext.reset();
        m_lastFetch = now;
    }
    if (completion)
        completion();
}
