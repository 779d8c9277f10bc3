#pragma once

#include <QString>
#include <optional>

struct WeatherContext {
    bool isSunny { false };
    std::optional<double> temperatureCelsius;
    QString conditionDescription;

    bool operator==(const WeatherContext&) const = default;
};
