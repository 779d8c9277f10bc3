/*
 * Formats durations by first clamping to whole non-negative seconds, then splitting them with
 * integer division.
 */
#include "model/DurationText.h"

#include <cmath>
#include <cstdint>

namespace {

// Whole seconds toward zero, never negative. Callers pass finite values; anything else counts as zero.
std::int64_t wholeSeconds(double seconds)
{
    // Values below one second, NaN and infinities all become 0, so 0.9 gives "<1m" and "0:00".
    if (!std::isfinite(seconds) || seconds < 1)
        return 0;
    return static_cast<std::int64_t>(std::trunc(seconds));
}

}

namespace DurationText {

QString compactMinutes(double seconds)
{
    const std::int64_t s = wholeSeconds(seconds);
    if (s >= 3600)
        return QStringLiteral("%1h %2m").arg(s / 3600).arg((s % 3600) / 60);
    if (s >= 60)
        return QStringLiteral("%1m").arg(s / 60);
    return QStringLiteral("<1m");
}

QString countdown(double seconds)
{
    const std::int64_t s = wholeSeconds(seconds);
    // Seconds are zero-padded to two digits: 125 s gives "2:05".
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}
