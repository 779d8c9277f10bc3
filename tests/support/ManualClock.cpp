/*
 * Builds a Date from a wall-clock time read in the process's current local time zone.
 */
#include "support/ManualClock.h"

#include <QDateTime>
#include <QTimeZone>

Date ManualClock::localDate(int year, int month, int day, int hour, int minute, int second)
{
    return Date::fromQDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime));
}
