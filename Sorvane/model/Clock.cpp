/*
 * Reads wall-clock time for the program through one shared SystemClock.
 */
#include "model/Clock.h"

Date SystemClock::now() const
{
    return Date::fromUnix(static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

SystemClock& SystemClock::shared()
{
    static SystemClock clock;
    return clock;
}
