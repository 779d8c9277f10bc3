#pragma once

#include "model/MonitoredApp.h"
#include "model/RawValueEnum.h"

#include <ostream>

// Readable gtest output for the domain enumerations ("AppCategory.deepWork", "RecoveryTriggerLevel.4")
// and monitored apps, found by argument-dependent lookup.
template<RawValueEnum E> void PrintTo(const E& value, std::ostream* os)
{
    *os << RawValueTraits<E>::typeName << '.';
    if constexpr (StringRawValueEnum<E>)
        *os << rawValue(value).toStdString();
    else
        *os << rawValue(value);
}

inline void PrintTo(const MonitoredApp& app, std::ostream* os)
{
    *os << "MonitoredApp{" << app.id.toStdString() << ", \"" << app.name.toStdString() << "\", "
        << app.bundleIdentifier.toStdString() << ", " << (app.isEnabled ? "enabled" : "disabled") << ", "
        << rawValue(app.category).toStdString() << '}';
}
