#pragma once

#include <QString>

// Duration texts the core needs for its own wording (the status tooltip). The views have their own
// formatters; these follow the same rules.
namespace DurationText {

// Compact: "<1m" under a minute (and for anything below), "59m", "1h 5m". Seconds are truncated
// toward zero.
QString compactMinutes(double seconds);

// Countdown "m:ss", minutes unpadded: "9:59", "75:00"; zero or less gives "0:00".
QString countdown(double seconds);

}
