/*
 * Converts Date to and from QDateTime and ISO 8601 text, always going through Unix milliseconds.
 */
#include "model/Date.h"

#include <cmath>

Date Date::fromQDateTime(const QDateTime& dateTime)
{
    return fromUnix(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toQDateTime() const
{
    // Flooring rather than truncating rounds instants before 1970 downward: -0.5 ms becomes -1 ms.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(unixSeconds() * 1000.0)));
}

QString Date::iso8601Utc() const
{
    return toQDateTime().toUTC().toString(Qt::ISODateWithMs);
}

std::optional<Date> Date::fromIso8601(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return fromQDateTime(parsed);
}
