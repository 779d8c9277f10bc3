#pragma once

#include "services/WeatherContext.h"

#include <functional>
#include <optional>

// The slot for a weather context. The real implementation is the weather service of the system services
// (Sorvane/services/); it has no source, so its context stays empty.
class WeatherContextProviding {
public:
    virtual ~WeatherContextProviding() = default;

    virtual void refresh(std::function<void()> completion) = 0;
    virtual std::optional<WeatherContext> cachedContext() const = 0;
};
