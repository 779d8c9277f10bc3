/*
 * Steps through the instances of a secondly, minutely or hourly recurrence rule one period at a
 * time. create checks the rule and fixes the grid of periods, which start at m_base plus multiples
 * of m_step. skipTo places the walk. Each next call does one of three things: it returns a pending
 * instance, jumps over a day, hour or minute the filters exclude, or fills m_pending with one
 * period's instances. COUNT and UNTIL are checked before each instance and each period, and either
 * one ends the walk.
 */
#include "platform/SubDailyRecurrence.h"

#include <algorithm>
#include <cstdlib>
#include <libical/ical.h>

namespace {

bool contains(const std::vector<int>& values, qint64 value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Example: 7 over 3 gives -floor(-7/3) = -(-3) = 3, and 6 over 3 gives 2.
qint64 ceilDivide(qint64 value, qint64 divisor)
{
    return -RecurrenceFilters::floorDivide(-value, divisor);
}

}

Result<SubDailyRecurrence, QString> SubDailyRecurrence::create(
    const icalrecurrencetype& rule, qint64 startWall, std::optional<qint64> untilWall)
{
    SubDailyRecurrence recurrence;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        recurrence.m_frequency = Frequency::secondly;
        recurrence.m_unit = 1;
        break;
    case ICAL_MINUTELY_RECURRENCE:
        recurrence.m_frequency = Frequency::minutely;
        recurrence.m_unit = 60;
        break;
    case ICAL_HOURLY_RECURRENCE:
        recurrence.m_frequency = Frequency::hourly;
        recurrence.m_unit = 3600;
        break;
    default:
        return QStringLiteral("not a sub-daily frequency");
    }
    recurrence.m_filters = RecurrenceFilters::of(rule);
    const RecurrenceFilters& filters = recurrence.m_filters;
    if (rule.rscale || filters.hasLeapMonth)
        return QStringLiteral("RSCALE");
    if (!filters.weekNumbers.empty())
        return QStringLiteral("BYWEEKNO");
    if (std::any_of(filters.weekdays.begin(), filters.weekdays.end(),
            [](const RecurrenceFilters::Weekday& weekday) { return weekday.position != 0; }))
        return QStringLiteral("numbered BYDAY");

    // Without limiting filters a period holds this many instances, and with them never more.
    const size_t perPeriod = recurrence.m_frequency == Frequency::secondly ? 1
        : recurrence.m_frequency == Frequency::minutely
        ? std::max<size_t>(1, filters.seconds.size())
        : std::max<size_t>(1, filters.minutes.size()) * std::max<size_t>(1, filters.seconds.size());
    // Example: MINUTELY with BYSECOND=0,30 has two instances per period, so BYSETPOS=3 alone is
    // rejected while BYSETPOS=-2, the first of the two, is kept.
    if (!filters.setPositions.empty()
        && std::none_of(filters.setPositions.begin(), filters.setPositions.end(),
            [perPeriod](int position) { return position != 0 && size_t(std::abs(position)) <= perPeriod; }))
        return QStringLiteral("its BYSETPOS picks nothing");

    recurrence.m_start = startWall;
    recurrence.m_until = untilWall;
    // A negative COUNT counts as none; 0 means uncounted in every check below.
    recurrence.m_count = std::max(0, rule.count);
    recurrence.m_step = recurrence.m_unit * std::max<qint64>(1, rule.interval);
    // Example: an HOURLY rule starting at 3725 (01:02:05) gets m_base 3600, so periods start on
    // the hour and instances adds the start's minute and second back as offsets.
    recurrence.m_base = RecurrenceFilters::floorDivide(startWall, recurrence.m_unit) * recurrence.m_unit;
    return recurrence;
}

bool SubDailyRecurrence::hasLimitingFilters() const
{
    // These filters rule out whole periods. BYMINUTE under HOURLY and BYSECOND under MINUTELY or
    // HOURLY add instances instead, so they are not counted here.
    return !m_filters.months.empty() || !m_filters.monthDays.empty() || !m_filters.yearDays.empty()
        || !m_filters.weekdays.empty() || !m_filters.hours.empty()
        || (m_frequency != Frequency::hourly && !m_filters.minutes.empty())
        || (m_frequency == Frequency::secondly && !m_filters.seconds.empty());
}

qint64 SubDailyRecurrence::periodFrom(qint64 wall) const
{
    // The result is never the current period or an earlier one, so each jump makes progress.
    // Example: m_base 0, m_step 7200 and wall 86400 give period 12.
    return std::max(m_period + 1, ceilDivide(wall - m_base, m_step));
}

std::vector<qint64> SubDailyRecurrence::instances(qint64 start) const
{
    // floorDivide keeps these offsets in 0..59, including for walls before the epoch.
    const qint64 startSecond = m_start - RecurrenceFilters::floorDivide(m_start, 60) * 60;
    const qint64 startMinute = (m_start - RecurrenceFilters::floorDivide(m_start, 3600) * 3600) / 60;
    std::vector<qint64> seconds;
    // A SECONDLY period is one second with its only instant at offset 0; a coarser period without
    // BYSECOND repeats the start's second.
    if (m_frequency == Frequency::secondly || m_filters.seconds.empty())
        seconds.push_back(m_frequency == Frequency::secondly ? 0 : startSecond);
    else
        seconds.assign(m_filters.seconds.begin(), m_filters.seconds.end());
    std::vector<qint64> minutes;
    // Below HOURLY the minute offset is 0; an HOURLY rule without BYMINUTE repeats the start's
    // minute.
    if (m_frequency != Frequency::hourly || m_filters.minutes.empty())
        minutes.push_back(m_frequency == Frequency::hourly ? startMinute : 0);
    else
        minutes.assign(m_filters.minutes.begin(), m_filters.minutes.end());

    std::vector<qint64> instances;
    for (qint64 minute : minutes) {
        for (qint64 second : seconds) {
            // A leap second (60) or a value out of range names no instant of this period.
            if (minute >= 0 && minute < 60 && second >= 0 && second < 60)
                instances.push_back(start + minute * 60 + second);
        }
    }
    std::sort(instances.begin(), instances.end());
    // Duplicate BYMINUTE or BYSECOND values would otherwise give the same instant twice.
    instances.erase(std::unique(instances.begin(), instances.end()), instances.end());
    if (m_filters.setPositions.empty())
        return instances;

    std::vector<qint64> picked;
    const qint64 size = qint64(instances.size());
    for (int position : m_filters.setPositions) {
        // Positions count from 1 at the front or, when negative, from the back: with 4 instances,
        // 2 gives index 1 and -1 gives index 3. Out-of-range positions are skipped.
        const qint64 index = position > 0 ? position - 1 : size + position;
        if (position != 0 && index >= 0 && index < size)
            picked.push_back(instances[size_t(index)]);
    }
    std::sort(picked.begin(), picked.end());
    // Different positions can name the same instance, as 1 and -4 do among 4.
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    return picked;
}

void SubDailyRecurrence::skipTo(qint64 wall)
{
    m_pending.clear();
    m_nextPending = 0;
    m_period = 0;
    m_returned = 0;
    m_ended = false;
    // Such a rule stays at its start with only the reset above applied.
    if (m_count > 0 && hasLimitingFilters())
        return;
    const qint64 period = RecurrenceFilters::floorDivide(wall - m_base, m_step);
    // A wall in or before the first period also leaves the walk at its start.
    if (period <= 0)
        return;
    if (m_count > 0) {
        // Without limiting filters every period holds the same instances, the first only those from
        // the start on, so the instances before `period` can be counted instead of walked.
        const std::vector<qint64> first = instances(periodStart(0));
        const auto fromStart = std::count_if(first.begin(), first.end(), [this](qint64 at) { return at >= m_start; });
        // Example: MINUTELY with BYSECOND=0,30 starting at 10:00:15. Period 0 holds one instance
        // from the start on and each later period holds two, so skipping to period 5 counts 1 + 4
        // × 2 = 9 instances as already returned.
        m_returned = fromStart + (period - 1) * qint64(instances(periodStart(1)).size());
    }
    m_period = period;
}

SubDailyRecurrence::Step SubDailyRecurrence::next()
{
    // Past the year 9999 the wall-clock arithmetic of the callers no longer holds.
    static constexpr qint64 lastWall = 253402300799;
    // Once the walk has ended, every further call repeats an end step.
    if (m_ended)
        return { Step::Kind::end, periodStart(m_period) };
    if (m_nextPending < m_pending.size()) {
        const qint64 wall = m_pending[m_nextPending++];
        // COUNT and UNTIL are checked per instance, so the walk can end partway through a period.
        if ((m_count > 0 && m_returned >= m_count) || (m_until && wall > *m_until)) {
            m_ended = true;
            return { Step::Kind::end, wall };
        }
        ++m_returned;
        return { Step::Kind::occurrence, wall };
    }

    const qint64 start = periodStart(m_period);
    // The same limits, checked at a period's start, end the walk before that period's instances
    // are built.
    if ((m_count > 0 && m_returned >= m_count) || (m_until && start > *m_until) || start > lastWall) {
        m_ended = true;
        return { Step::Kind::end, start };
    }

    const qint64 day = RecurrenceFilters::floorDivide(start, 86400);
    const qint64 secondOfDay = start - day * 86400;
    if (!m_filters.matchesDay(day)) {
        // A day that fails the day filters is skipped whole: the walk moves to the first period at
        // or after the next midnight in one step.
        m_period = periodFrom((day + 1) * 86400);
        return { Step::Kind::gap, periodStart(m_period) };
    }
    if (!m_filters.hours.empty() && !contains(m_filters.hours, secondOfDay / 3600)) {
        // start minus its seconds into the hour, plus 3600, is the next full hour.
        m_period = periodFrom(start - secondOfDay % 3600 + 3600);
        return { Step::Kind::gap, periodStart(m_period) };
    }
    if (m_frequency != Frequency::hourly && !m_filters.minutes.empty()
        && !contains(m_filters.minutes, secondOfDay / 60 % 60)) {
        m_period = periodFrom(start - secondOfDay % 60 + 60);
        return { Step::Kind::gap, periodStart(m_period) };
    }
    // Advanced before the BYSECOND check, because a SECONDLY period that fails it can only be
    // skipped one second at a time.
    ++m_period;
    if (m_frequency == Frequency::secondly && !m_filters.seconds.empty()
        && !contains(m_filters.seconds, secondOfDay % 60))
        return { Step::Kind::gap, periodStart(m_period) };

    m_pending = instances(start);
    // Only the first period can hold instances before the rule's start.
    std::erase_if(m_pending, [this](qint64 at) { return at < m_start; });
    m_nextPending = 0;
    if (m_pending.empty())
        return { Step::Kind::gap, periodStart(m_period) };
    // m_pending is not empty here, so this call returns its first instance and recurses no
    // further.
    return next();
}
