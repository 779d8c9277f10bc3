#pragma once

#include "model/Result.h"
#include "platform/RecurrenceFilters.h"

#include <QString>
#include <optional>
#include <vector>

// A SECONDLY, MINUTELY or HOURLY rule, walked here instead of by libical. libical looks for the next
// occurrence one second (or minute, or hour) at a time inside a single call, so a rule whose filters
// never match ("every second of the 30th of February") never returns, and a sparse one takes minutes.
// This walk takes one period per step and jumps over a whole day, hour or minute that a filter rules
// out, so every step is cheap and the caller can stop between steps.
//
// Times are wall-clock seconds of the rule's start (see RecurrenceFilters). Filters follow the
// sub-daily column of the iCalendar rules: BYMONTH, BYYEARDAY, BYMONTHDAY, BYDAY, BYHOUR and the parts
// finer than the frequency limit; BYMINUTE and BYSECOND below the frequency add instances to each
// period; BYSETPOS picks among a period's instances.
class SubDailyRecurrence final {
public:
    enum class Frequency { secondly, minutely, hourly };

    // Fails, with the reason, for a rule of another frequency or one that uses parts this walk does
    // not know (BYWEEKNO, a numbered BYDAY, RSCALE and leap months, which the iCalendar rules do not
    // allow below a daily frequency).
    static Result<SubDailyRecurrence, QString> create(
        const icalrecurrencetype& rule, qint64 startWall, std::optional<qint64> untilWall);

    // Places the walk at the period holding `wall`, or at the rule's start. A counted rule whose
    // filters remove instances must be walked from its start to know which instance is which.
    void skipTo(qint64 wall);

    struct Step {
        enum class Kind {
            occurrence, // an instance at `wall`
            gap, // no instance before `wall`
            end, // no instance any more
        };
        Kind kind { Kind::end };
        qint64 wall { 0 };
    };
    // The next instance, or how far the walk got without one. Costs one period at most.
    Step next();

private:
    SubDailyRecurrence() = default;

    qint64 periodStart(qint64 index) const { return m_base + index * m_step; }
    // The first period that starts at or after `wall`.
    qint64 periodFrom(qint64 wall) const;
    // A period's instances, in order, filtered by the parts finer than a day.
    std::vector<qint64> instances(qint64 start) const;
    bool hasLimitingFilters() const;

    Frequency m_frequency { Frequency::secondly };
    RecurrenceFilters m_filters;
    qint64 m_start { 0 };
    std::optional<qint64> m_until;
    int m_count { 0 };
    qint64 m_unit { 1 };
    qint64 m_step { 1 };
    qint64 m_base { 0 }; // the start of the period holding the rule's start

    qint64 m_period { 0 };
    long long m_returned { 0 };
    std::vector<qint64> m_pending;
    size_t m_nextPending { 0 };
    bool m_ended { false };
};
