#pragma once

#include "model/Date.h"

#include <QHashFunctions>
#include <vector>

// One calendar day of the week window: its local midnight and the focus seconds of the sessions
// that started on it.
struct DailyFocusBucket {
    Date date;
    double focusSeconds { 0 };

    bool operator==(const DailyFocusBucket&) const = default;
};

inline size_t qHash(const DailyFocusBucket& bucket, size_t seed = 0)
{
    return qHashMulti(seed, bucket.date.secondsSinceReferenceDate, bucket.focusSeconds);
}

// Figures of today and the six calendar days before it.
struct WeeklyMetrics {
    double totalFocusSeconds { 0 };
    // Recovery sessions that started in the window, completed or not.
    int breaksTaken { 0 };
    // Completed share of breaksTaken, 0 when there were none.
    double breakCompletionRate { 0 };
    // Distinct local days on which a focus session started.
    int activeDays { 0 };
    // Focus sessions that started in the window, whatever their length.
    int sessionCount { 0 };
    // Seven buckets, oldest first; none at all in `empty()`.
    std::vector<DailyFocusBucket> dailyFocus;

    bool operator==(const WeeklyMetrics&) const = default;

    static const WeeklyMetrics& empty();
};
