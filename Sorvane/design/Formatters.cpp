#include "design/Formatters.h"

#include <cmath>
#include <cstdint>

namespace {

// Whole seconds toward zero. Callers pass finite values; anything else counts as zero.
std::int64_t wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    return static_cast<std::int64_t>(std::trunc(seconds));
}

}

QString formatMinutes(double seconds)
{
    const std::int64_t s = wholeSeconds(seconds);
    const std::int64_t t = s > 0 ? s : 0;
    if (s >= 3600)
        return QStringLiteral("%1h %2m").arg(t / 3600).arg((t % 3600) / 60);
    if (s >= 60)
        return QStringLiteral("%1m").arg(t / 60);
    return QStringLiteral("<1m");
}

QString formatDuration(double seconds)
{
    const std::int64_t s = wholeSeconds(seconds);
    const std::int64_t t = s > 0 ? s : 0;
    return QStringLiteral("%1:%2").arg(t / 60).arg(t % 60, 2, 10, QLatin1Char('0'));
}
