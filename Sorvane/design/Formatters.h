#pragma once

#include <QString>

// Compact duration: "<1m" under a minute (and for negative input), "59m", "1h 5m", "26h 0m".
QString formatMinutes(double seconds);

// Countdown "m:ss" with unpadded, unbounded minutes: "0:05", "75:00"; negative input gives "0:00".
QString formatDuration(double seconds);
