/*
 * Turns a date into its local hour and then into a day band.
 */
#include "engines/TimeOfDayBucket.h"

#include <QDateTime>

int localHour(Date date)
{
    return date.toQDateTime().time().hour();
}

TimeOfDayBucket timeOfDayBucket(Date date)
{
    return timeOfDayBucket(localHour(date));
}
