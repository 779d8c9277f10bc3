#include "platform/RecurrenceFilters.h"

#include <algorithm>
#include <libical/ical.h>

namespace {

template<size_t N> std::vector<int> decoded(const short (&values)[N])
{
    std::vector<int> out;
    for (size_t i = 0; i < N && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.push_back(values[i]);
    return out;
}

bool contains(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Whether `value` (counted from 1, or from the end when negative) names `index` of `length`.
bool namesIndex(const std::vector<int>& values, int index, int length)
{
    return std::any_of(values.begin(), values.end(),
        [&](int value) { return value == index || (value < 0 && length + 1 + value == index); });
}

}

RecurrenceFilters RecurrenceFilters::of(const icalrecurrencetype& rule)
{
    RecurrenceFilters filters;
    for (int month : decoded(rule.by_month)) {
        filters.hasLeapMonth = filters.hasLeapMonth || icalrecurrencetype_month_is_leap(short(month));
        filters.months.push_back(icalrecurrencetype_month_month(short(month)));
    }
    filters.monthDays = decoded(rule.by_month_day);
    filters.yearDays = decoded(rule.by_year_day);
    filters.weekNumbers = decoded(rule.by_week_no);
    for (int day : decoded(rule.by_day)) {
        const int weekday = int(icalrecurrencetype_day_day_of_week(short(day)));
        if (weekday >= ICAL_SUNDAY_WEEKDAY && weekday <= ICAL_SATURDAY_WEEKDAY)
            filters.weekdays.push_back({ weekday - ICAL_SUNDAY_WEEKDAY, icalrecurrencetype_day_position(short(day)) });
    }
    filters.hours = decoded(rule.by_hour);
    filters.minutes = decoded(rule.by_minute);
    filters.seconds = decoded(rule.by_second);
    filters.setPositions = decoded(rule.by_set_pos);
    filters.frequency = int(rule.freq);
    return filters;
}

bool RecurrenceFilters::canMatchAnyDate() const
{
    for (int year : { 2001, 2004 }) {
        const int yearLength = isLeapYear(year) ? 366 : 365;
        int yearDay = 0;
        for (int month = 1; month <= 12; ++month) {
            const int length = daysInMonth(year, month);
            for (int day = 1; day <= length; ++day) {
                ++yearDay;
                if ((months.empty() || contains(months, month))
                    && (monthDays.empty() || namesIndex(monthDays, day, length))
                    && (yearDays.empty() || namesIndex(yearDays, yearDay, yearLength)))
                    return true;
            }
        }
    }
    return false;
}

bool RecurrenceFilters::canOccur(const icaltimetype& start) const
{
    // The day parts are read as libical reads them, so that nothing it would expand is left out.
    RecurrenceFilters rule = *this;
    if (frequency == ICAL_DAILY_RECURRENCE) {
        // A daily rule never matches a numbered weekday or a day counted from the month's end.
        const bool hadWeekdays = !rule.weekdays.empty();
        std::erase_if(rule.weekdays, [](const Weekday& weekday) { return weekday.position != 0; });
        const bool hadMonthDays = !rule.monthDays.empty();
        std::erase_if(rule.monthDays, [](int day) { return day < 0; });
        if ((hadWeekdays && rule.weekdays.empty()) || (hadMonthDays && rule.monthDays.empty()))
            return false;
    }
    // libical applies BYSETPOS to monthly and yearly rules only.
    if (frequency != ICAL_MONTHLY_RECURRENCE && frequency != ICAL_YEARLY_RECURRENCE)
        rule.setPositions.clear();
    // A rule takes the day parts it leaves out from its start.
    if (frequency == ICAL_WEEKLY_RECURRENCE && weekdays.empty()) {
        const qint64 day = daysFromCivil(start.year, start.month, start.day);
        rule.weekdays.push_back({ int(day + 4 - floorDivide(day + 4, 7) * 7), 0 });
    } else if (frequency == ICAL_MONTHLY_RECURRENCE && monthDays.empty() && weekdays.empty()) {
        rule.monthDays.push_back(start.day);
    } else if (frequency == ICAL_YEARLY_RECURRENCE && weekNumbers.empty() && monthDays.empty() && weekdays.empty()
        && yearDays.empty()) {
        rule.monthDays.push_back(start.day);
        if (months.empty())
            rule.months.push_back(start.month);
    }
    const bool numbered = std::any_of(
        rule.weekdays.begin(), rule.weekdays.end(), [](const Weekday& weekday) { return weekday.position != 0; });
    return rule.hasDayInCycle(numbered);
}

bool RecurrenceFilters::hasDayInCycle(bool numbered) const
{
    if (!canMatchAnyDate())
        return false;
    if (!numbered && setPositions.empty())
        return true;

    const bool countsInMonth
        = frequency == ICAL_MONTHLY_RECURRENCE || (frequency == ICAL_YEARLY_RECURRENCE && !months.empty());
    const bool countsInYear = frequency == ICAL_YEARLY_RECURRENCE && months.empty();
    const qint64 instancesPerDay = qint64(std::max<size_t>(1, hours.size()))
        * qint64(std::max<size_t>(1, minutes.size())) * qint64(std::max<size_t>(1, seconds.size()));
    auto positionsPick = [&](qint64 instances) {
        return instances > 0
            && (setPositions.empty() || std::any_of(setPositions.begin(), setPositions.end(), [&](int position) {
                   return position != 0 && std::abs(qint64(position)) <= instances;
               }));
    };

    // 2000-01-01 was a Saturday (6); weeks start on Monday.
    int weekday = 6;
    qint64 dayIndex = 0;
    qint64 inPeriod = 0;
    for (int year = 2000; year < 2400; ++year) {
        const int yearLength = isLeapYear(year) ? 366 : 365;
        int yearDay = 0;
        for (int month = 1; month <= 12; ++month) {
            const int length = daysInMonth(year, month);
            for (int day = 1; day <= length; ++day, ++dayIndex, weekday = (weekday + 1) % 7) {
                ++yearDay;
                const bool monthOk = months.empty() || contains(months, month);
                const bool monthDayOk = monthDays.empty() || namesIndex(monthDays, day, length);
                const bool yearDayOk = yearDays.empty() || namesIndex(yearDays, yearDay, yearLength);
                const bool weekdayOk
                    = weekdays.empty() || std::any_of(weekdays.begin(), weekdays.end(), [&](const Weekday& entry) {
                          if (entry.day != weekday)
                              return false;
                          if (entry.position == 0 || !(countsInMonth || countsInYear))
                              return true;
                          const int index = countsInMonth ? day : yearDay;
                          const int periodLength = countsInMonth ? length : yearLength;
                          return entry.position == (index - 1) / 7 + 1
                              || entry.position == -((periodLength - index) / 7 + 1);
                      });
                if (monthOk && monthDayOk && yearDayOk && weekdayOk)
                    inPeriod += instancesPerDay;
                const bool periodEnds = frequency == ICAL_DAILY_RECURRENCE
                    || (frequency == ICAL_WEEKLY_RECURRENCE && weekday == 0)
                    || (frequency == ICAL_MONTHLY_RECURRENCE && day == length)
                    || (frequency != ICAL_WEEKLY_RECURRENCE && month == 12 && day == length);
                if (periodEnds) {
                    if (positionsPick(inPeriod))
                        return true;
                    inPeriod = 0;
                }
            }
        }
    }
    return false;
}

bool RecurrenceFilters::matchesDay(qint64 day) const
{
    int year = 0;
    int month = 0;
    int monthDay = 0;
    civilFromDays(day, year, month, monthDay);
    if (!months.empty() && !contains(months, month))
        return false;
    if (!monthDays.empty() && !namesIndex(monthDays, monthDay, daysInMonth(year, month)))
        return false;
    if (!yearDays.empty()
        && !namesIndex(yearDays, int(day - daysFromCivil(year, 1, 1)) + 1, isLeapYear(year) ? 366 : 365))
        return false;
    if (!weekdays.empty()) {
        // 1970-01-01 was a Thursday.
        const int weekday = int(day + 4 - floorDivide(day + 4, 7) * 7);
        return std::any_of(
            weekdays.begin(), weekdays.end(), [weekday](const Weekday& entry) { return entry.day == weekday; });
    }
    return true;
}

qint64 RecurrenceFilters::floorDivide(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// The civil-calendar conversions count in eras of 400 years, which repeat exactly.
qint64 RecurrenceFilters::daysFromCivil(int year, int month, int day)
{
    const qint64 y = qint64(year) - (month <= 2 ? 1 : 0);
    const qint64 era = floorDivide(y, 400);
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void RecurrenceFilters::civilFromDays(qint64 days, int& year, int& month, int& day)
{
    days += 719468;
    const qint64 era = floorDivide(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

int RecurrenceFilters::daysInMonth(int year, int month)
{
    static constexpr int lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month == 2 && isLeapYear(year))
        return 29;
    return lengths[std::clamp(month, 1, 12) - 1];
}

qint64 RecurrenceFilters::wallSeconds(const icaltimetype& time)
{
    return daysFromCivil(time.year, time.month, time.day) * 86400 + qint64(time.hour) * 3600 + qint64(time.minute) * 60
        + time.second;
}

icaltimetype RecurrenceFilters::timeAt(qint64 wall, const icaltimetype& like)
{
    icaltimetype time = like;
    const qint64 day = floorDivide(wall, 86400);
    const qint64 second = wall - day * 86400;
    civilFromDays(day, time.year, time.month, time.day);
    time.hour = int(second / 3600);
    time.minute = int(second / 60 % 60);
    time.second = int(second % 60);
    time.is_date = 0;
    return time;
}
