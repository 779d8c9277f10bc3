#pragma once

#include <QString>

// Duration texts shared by the core's own wording (the status tooltip) and the design kit's formatters,
// so that both say a duration the same way.
namespace DurationText {

// Compact: "<1m" under a minute (and for anything below), "59m", "1h 5m". Seconds are truncated
// toward zero.
QString compactMinutes(double seconds);

// Countdown "m:ss", minutes unpadded: "9:59", "75:00"; zero or less gives "0:00".
QString countdown(double seconds);

}
