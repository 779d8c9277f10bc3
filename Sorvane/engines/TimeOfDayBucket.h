#pragma once

#include "model/Date.h"
#include "model/RawValueEnum.h"

// Bands of the day. Late hours raise the load score, lower the level boundaries and bring prompts
// forward, since tiredness late in the day is easy to miss from activity alone.
enum class TimeOfDayBucket { morning, afternoon, evening, lateEvening, night };

template<> struct RawValueTraits<TimeOfDayBucket> {
    static constexpr std::string_view typeName = "TimeOfDayBucket";
    static constexpr bool listsAllCases = true;
    static constexpr bool codable = false;
    static constexpr std::array<RawValueEntry<TimeOfDayBucket, std::string_view>, 5> entries { {
        { TimeOfDayBucket::morning, "morning" },
        { TimeOfDayBucket::afternoon, "afternoon" },
        { TimeOfDayBucket::evening, "evening" },
        { TimeOfDayBucket::lateEvening, "lateEvening" },
        { TimeOfDayBucket::night, "night" },
    } };
};

inline size_t qHash(TimeOfDayBucket bucket, size_t seed = 0) noexcept
{
    return qHashRawValue(bucket, seed);
}

// What a band does to the load evaluation.
struct TimeOfDayAdjustment {
    int scoreBias { 0 }; // points added to the load score
    int thresholdShift { 0 }; // points added to every level boundary
    int promptCreditMinutes { 0 }; // minutes added to the effective focus time of the prompt decision

    bool operator==(const TimeOfDayAdjustment&) const = default;
};

// Morning 5-11 h, afternoon 12-16 h, evening 17-21 h, late evening 22-23 h; every other hour (0-4 h,
// and any out-of-range value) is night.
constexpr TimeOfDayBucket timeOfDayBucket(int hour)
{
    if (hour >= 5 && hour <= 11)
        return TimeOfDayBucket::morning;
    if (hour >= 12 && hour <= 16)
        return TimeOfDayBucket::afternoon;
    if (hour >= 17 && hour <= 21)
        return TimeOfDayBucket::evening;
    if (hour >= 22 && hour <= 23)
        return TimeOfDayBucket::lateEvening;
    return TimeOfDayBucket::night;
}

// The band of the date's hour in local time.
TimeOfDayBucket timeOfDayBucket(Date date);

// The hour 0...23 of a date in local time.
int localHour(Date date);

constexpr TimeOfDayAdjustment adjustment(TimeOfDayBucket bucket)
{
    switch (bucket) {
    case TimeOfDayBucket::morning:
        return { 0, 0, 0 };
    case TimeOfDayBucket::afternoon:
        return { 4, 0, 0 };
    case TimeOfDayBucket::evening:
        return { 6, 0, 0 };
    case TimeOfDayBucket::lateEvening:
        return { 12, -6, 15 };
    case TimeOfDayBucket::night:
        return { 10, -4, 10 };
    }
    return {};
}

constexpr int scoreBias(TimeOfDayBucket bucket)
{
    return adjustment(bucket).scoreBias;
}

constexpr int thresholdShift(TimeOfDayBucket bucket)
{
    return adjustment(bucket).thresholdShift;
}

constexpr int promptCreditMinutes(TimeOfDayBucket bucket)
{
    return adjustment(bucket).promptCreditMinutes;
}
