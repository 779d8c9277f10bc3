#pragma once

#include <QtGlobal>
#include <vector>

struct icalrecurrencetype;
struct icaltimetype;

// The BYxxx parts of a recurrence rule, decoded, with the calendar arithmetic to test a time against
// them. Times here are wall-clock seconds: the fields of a date and time read as if they were UTC, so
// that a day is always 86400 s and the arithmetic needs no time zone.
class RecurrenceFilters final {
public:
    struct Weekday {
        int day { 0 }; // 0 Sunday ... 6 Saturday
        int position { 0 }; // 0 every such day; n the nth, -n the nth from the end
    };

    static RecurrenceFilters of(const icalrecurrencetype& rule);

    std::vector<int> months;
    std::vector<int> monthDays;
    std::vector<int> yearDays;
    std::vector<int> weekNumbers;
    std::vector<Weekday> weekdays;
    std::vector<int> hours;
    std::vector<int> minutes;
    std::vector<int> seconds;
    std::vector<int> setPositions;
    bool hasLeapMonth { false };
    int frequency { 0 }; // icalrecurrencetype_frequency

    // Whether any date of a common or a leap year passes BYMONTH, BYMONTHDAY and BYYEARDAY together.
    // A rule that fails this ("the 30th of February") has no occurrence at all.
    bool canMatchAnyDate() const;
    // Whether a daily or coarser rule starting on `start` can have an instance at all: some day of a
    // 400-year cycle (after which the calendar repeats) lies in its day set, numbered weekdays counted in
    // the month or the year as the frequency says and the parts a rule leaves out taken from its start,
    // and, with BYSETPOS, some period holds enough instances for a position to pick. INTERVAL and
    // BYWEEKNO are not looked at, so a rule may pass and still never occur.
    bool canOccur(const icaltimetype& start) const;
    // Whether the day passes BYMONTH, BYYEARDAY, BYMONTHDAY and the plain weekdays of BYDAY.
    bool matchesDay(qint64 day) const;

    static qint64 floorDivide(qint64 value, qint64 divisor);

private:
    bool hasDayInCycle(bool numbered) const;

public:
    // Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
    static qint64 daysFromCivil(int year, int month, int day);
    static void civilFromDays(qint64 days, int& year, int& month, int& day);
    static int daysInMonth(int year, int month);

    // The fields of a time as wall-clock seconds, and a time of the same kind (zone, UTC or floating)
    // with the fields of a wall-clock second.
    static qint64 wallSeconds(const icaltimetype& time);
    static icaltimetype timeAt(qint64 wall, const icaltimetype& like);
};
