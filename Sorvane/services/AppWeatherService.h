#pragma once

#include "model/Date.h"
#include "services/WeatherContextProviding.h"

class Clock;

// The slot for a weather context. It keeps and expires a cache but has no source, so the context it
// holds is always empty and the weather wording is never shown.
class AppWeatherService final : public WeatherContextProviding {
public:
    static constexpr double cacheDuration = 1800;

    explicit AppWeatherService(const Clock& clock);

    void refresh(std::function<void()> completion) override;
    std::optional<WeatherContext> cachedContext() const override { return m_cachedContext; }
    std::optional<Date> lastFetch() const { return m_lastFetch; }

private:
    const Clock& m_clock;
    std::optional<WeatherContext> m_cachedContext;
    std::optional<Date> m_lastFetch;
};
