/*
 * Checks the sub-daily recurrence walk against libical's iterator and against hand-worked
 * instances. walkOf builds a walk from a libical-parsed rule, with its start and any UNTIL turned
 * into wall seconds. instances pulls steps through next(), keeps occurrences, passes over gaps and
 * stops at end or at a step limit. text turns wall seconds into ISO dates so that a mismatch
 * prints readable times. The tests cover skipTo landing on later instances, the cost of rules that
 * rarely match, rules the walk refuses, a huge COUNT, and RecurrenceFilters::canOccur for rules
 * whose dates never exist.
 */
#include "platform/RecurrenceFilters.h"
#include "platform/SubDailyRecurrence.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <libical/ical.h>

namespace {

// A rule's RRULE text and its start in libical's basic form, such as 20260309T095959Z.
struct Rule {
    const char* rrule;
    const char* dtstart; // UTC
};

SubDailyRecurrence walkOf(const Rule& rule)
{
    const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.rrule);
    const icaltimetype start = icaltime_from_string(rule.dtstart);
    std::optional<qint64> until;
    // libical gives a null time when the rule has no UNTIL, so the walk then gets no end time.
    if (!icaltime_is_null_time(recurrence.until))
        until = RecurrenceFilters::wallSeconds(recurrence.until);
    Result<SubDailyRecurrence, QString> walk
        = SubDailyRecurrence::create(recurrence, RecurrenceFilters::wallSeconds(start), until);
    // The rule text goes into the failure message, so a refused rule is named.
    EXPECT_TRUE(walk) << rule.rrule;
    return std::move(walk).value();
}

// The next `count` instances, walking at most `steps` steps.
std::vector<qint64> instances(SubDailyRecurrence& walk, size_t count, int steps = 1'000'000)
{
    std::vector<qint64> found;
    // Gap steps count toward the limit as well, so a rule that seldom matches can use up the steps
    // before count instances are found.
    for (int step = 0; step < steps && found.size() < count; ++step) {
        const SubDailyRecurrence::Step next = walk.next();
        // end comes after the last instance that COUNT or UNTIL allows, and it stops the loop
        // early.
        if (next.kind == SubDailyRecurrence::Step::Kind::end)
            break;
        if (next.kind == SubDailyRecurrence::Step::Kind::occurrence)
            found.push_back(next.wall);
    }
    return found;
}

std::string text(const std::vector<qint64>& walls)
{
    QStringList out;
    for (qint64 wall : walls)
        out << QDateTime::fromSecsSinceEpoch(wall, Qt::UTC).toString(Qt::ISODate);
    // A space between dates keeps the joined string readable when the whole list is compared at
    // once.
    return out.join(QLatin1Char(' ')).toStdString();
}

// Rules libical walks quickly: both must give the same instances. (libical leaves out negative
// BYMONTHDAY and BYYEARDAY values and BYSETPOS below a daily frequency, and starts a rule whose start
// its filters rule out at odd times; such rules are checked on their own below.) The walk in our code is checked
// against libical's; only rules that make libical run away are kept from it in the program.
const Rule agreeingRules[] = {
    { "FREQ=SECONDLY;INTERVAL=7", "20260309T095959Z" },
    { "FREQ=SECONDLY;BYSECOND=0,30;BYMINUTE=5,59", "20260309T095959Z" },
    { "FREQ=MINUTELY;INTERVAL=13;BYSECOND=5,50", "20260309T093000Z" },
    { "FREQ=MINUTELY;BYHOUR=9,17;BYMINUTE=0,1,2", "20260309T093000Z" },
    { "FREQ=MINUTELY;INTERVAL=90;BYDAY=SA,SU", "20260306T000700Z" },
    { "FREQ=HOURLY;BYMINUTE=0,30;BYSECOND=15", "20260309T093000Z" },
    { "FREQ=HOURLY;INTERVAL=5;BYDAY=MO,WE", "20260309T093000Z" },
    { "FREQ=HOURLY;INTERVAL=7;BYMONTHDAY=1,15", "20260101T010000Z" },
    { "FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=29", "20230101T010000Z" },
    { "FREQ=HOURLY;BYYEARDAY=1,100;BYHOUR=0,23", "20250101T000000Z" },
    { "FREQ=MINUTELY;COUNT=50;BYHOUR=10", "20260309T103000Z" },
    { "FREQ=SECONDLY;COUNT=70;INTERVAL=3", "20260309T095500Z" },
    { "FREQ=HOURLY;UNTIL=20260310T000000Z;BYMINUTE=10", "20260309T093000Z" },
};

TEST(SubDailyRecurrenceTest, GivesTheInstancesLibicalGives)
{
    for (const Rule& rule : agreeingRules) {
        SCOPED_TRACE(rule.rrule);
        // libical's instances are the reference; taking at most 200 of them bounds rules that have
        // neither COUNT nor UNTIL.
        icalrecur_iterator* iterator
            = icalrecur_iterator_new(icalrecurrencetype_from_string(rule.rrule), icaltime_from_string(rule.dtstart));
        ASSERT_TRUE(iterator);
        std::vector<qint64> expected;
        for (icaltimetype next = icalrecur_iterator_next(iterator);
             !icaltime_is_null_time(next) && expected.size() < 200; next = icalrecur_iterator_next(iterator))
            expected.push_back(RecurrenceFilters::wallSeconds(next));
        icalrecur_iterator_free(iterator);

        SubDailyRecurrence walk = walkOf(rule);
        // Asking the walk for the same 200 at most keeps the two lists the same length when both
        // agree.
        EXPECT_EQ(text(instances(walk, 200)), text(expected));

        // Jumping ahead lands on the same instances as walking there (the jump goes to the start of
        // the period that holds the instance).
        for (size_t from : { size_t(1), expected.size() / 2, expected.size() - 1 }) {
            SubDailyRecurrence jumped = walkOf(rule);
            jumped.skipTo(expected[from]);
            std::vector<qint64> found = instances(jumped, expected.size());
            // skipTo may land at the start of the period that holds the target, so earlier
            // instances are dropped before the comparison.
            std::erase_if(found, [&](qint64 wall) { return wall < expected[from]; });
            const std::vector<qint64> rest(expected.begin() + qsizetype(from), expected.end());
            // The walk was asked for as many instances as libical gave in total, which can run
            // past the end of rest; only the overlapping part is compared.
            found.resize(std::min(found.size(), rest.size()));
            EXPECT_EQ(text(found), text(rest)) << "from instance " << from;
        }
    }
}

TEST(SubDailyRecurrenceTest, FiltersLibicalDoesNotApplyBelowADailyFrequency)
{
    struct Case {
        Rule rule;
        const char* first;
    };
    // These are worked by hand, because libical cannot check them. BYSETPOS=-1 keeps :45 of each
    // hour. BYMONTHDAY=-1 with a 12-hour step gives January 31 at 00 and 12, then February 28,
    // since 2026 is not a leap year. The 09:55 start is ruled out by BYHOUR=10, so COUNT=2 counts
    // from 10:00.
    const Case cases[] = {
        { { "FREQ=HOURLY;BYMINUTE=0,15,30,45;BYSETPOS=-1", "20260309T093000Z" },
            "2026-03-09T09:45:00Z 2026-03-09T10:45:00Z 2026-03-09T11:45:00Z" },
        { { "FREQ=HOURLY;INTERVAL=12;BYMONTHDAY=-1", "20260101T000000Z" },
            "2026-01-31T00:00:00Z 2026-01-31T12:00:00Z 2026-02-28T00:00:00Z" },
        { { "FREQ=HOURLY;BYYEARDAY=-1;BYHOUR=23", "20250101T000000Z" },
            "2025-12-31T23:00:00Z 2026-12-31T23:00:00Z 2027-12-31T23:00:00Z" },
        { { "FREQ=MINUTELY;BYHOUR=10;COUNT=2", "20260309T095500Z" }, "2026-03-09T10:00:00Z 2026-03-09T10:01:00Z" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule.rrule);
        SubDailyRecurrence walk = walkOf(c.rule);
        EXPECT_EQ(text(instances(walk, 3)), std::string(c.first));
    }
}

TEST(SubDailyRecurrenceTest, RulesThatNeverOrRarelyMatchCostAFewStepsPerDay)
{
    struct Case {
        Rule rule;
        const char* first; // the first instance, or "" for none
    };
    // The first three name days that never exist, such as February 30 or April 31. The fourth
    // matches one second a year. The last first matches on 2044-02-29, the first February 29 after
    // 2026 that is a Monday (2028 Tue, 2032 Sun, 2036 Fri, 2040 Wed, 2044 Mon).
    const Case cases[] = {
        { { "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30", "20260101T000000Z" }, "" },
        { { "FREQ=SECONDLY;BYMONTH=4;BYMONTHDAY=31;BYHOUR=3", "20260101T000000Z" }, "" },
        { { "FREQ=MINUTELY;BYYEARDAY=366;BYMONTH=1", "20260101T000000Z" }, "" },
        { { "FREQ=SECONDLY;BYMONTH=11;BYMONTHDAY=5;BYHOUR=14;BYMINUTE=30;BYSECOND=20", "20260101T000000Z" },
            "2026-11-05T14:30:20Z" },
        { { "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO", "20260101T000000Z" }, "2044-02-29T00:00:00Z" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule.rrule);
        SubDailyRecurrence walk = walkOf(c.rule);
        // Two years of day jumps, and a day's worth of hours, minutes and seconds where one matches.
        EXPECT_EQ(text(instances(walk, 1, 366 * 30 + 24 * 60 * 60 + 10'000)), std::string(c.first));
        // A fresh walk measures cost: it counts the gap steps before 2027-01-01T00:00:00Z, which
        // is 20819 days of 86400 seconds.
        SubDailyRecurrence year = walkOf(c.rule);
        int steps = 0;
        // The loop also stops at the first occurrence or at end, so only gaps before a match are
        // counted.
        for (SubDailyRecurrence::Step next = year.next();
             next.kind == SubDailyRecurrence::Step::Kind::gap && next.wall < 1798761600 /* 2027 */; next = year.next())
            ++steps;
        // 510 steps allow one gap a day for a year, plus stepping through the hours, minutes and
        // seconds of the one matching day.
        EXPECT_LE(steps, 366 + 24 + 60 + 60) << "a year without instances is a step per day";
    }
}

TEST(SubDailyRecurrenceTest, RefusesWhatItDoesNotKnow)
{
    // A daily frequency, BYWEEKNO, an ordinal BYDAY such as 1MO, and these two BYSETPOS forms are
    // refused. BYSETPOS=-1 with a BYMINUTE list was walked above, so refusal depends on the form,
    // not on BYSETPOS alone.
    for (const char* rrule : { "FREQ=DAILY", "FREQ=HOURLY;BYWEEKNO=3", "FREQ=MINUTELY;BYDAY=1MO",
             "FREQ=SECONDLY;BYSETPOS=2", "FREQ=HOURLY;BYMINUTE=0,30;BYSETPOS=3,-3" }) {
        SCOPED_TRACE(rrule);
        EXPECT_FALSE(SubDailyRecurrence::create(icalrecurrencetype_from_string(rrule), 0, std::nullopt));
    }
}

TEST(SubDailyRecurrenceTest, AHugeCountFarBackIsCountedNotWalked)
{
    // Reaching March 2026 from 2000 two seconds at a time would take hundreds of millions of
    // steps. With COUNT, skipTo must work out how many instances come before the target.
    SubDailyRecurrence walk = walkOf({ "FREQ=SECONDLY;COUNT=2000000000;INTERVAL=2", "20000101T000000Z" });
    // 2026-03-09T09:00:00Z. Its offset from the midnight start is even, so it is itself an
    // instance.
    const qint64 march2026 = RecurrenceFilters::daysFromCivil(2026, 3, 9) * 86400 + 9 * 3600;
    walk.skipTo(march2026);
    // A limit of three steps means the jump has to land on the target directly.
    EXPECT_EQ(text(instances(walk, 2, 3)), text({ march2026, march2026 + 2 }));

    // 2,000,000,000 instances two seconds apart end in 2126.
    const qint64 last = RecurrenceFilters::daysFromCivil(2000, 1, 1) * 86400 + (2'000'000'000LL - 1) * 2;
    walk.skipTo(last);
    // Five instances are asked for, but only last comes back: the walk ends right after it, so
    // COUNT still holds across the jump.
    EXPECT_EQ(text(instances(walk, 5, 5)), text({ last }));
}

}

namespace {

// canOccur must say no only for rules with no possible date. A fifth Monday cannot be the 1st. One
// instance a month or year has no second position. The daily forms are ones libical passes over.
TEST(RecurrenceFiltersTest, RulesWhoseDatesNeverOccurAreToldApart)
{
    struct Case {
        const char* rrule;
        bool occurs;
    };
    const Case cases[] = {
        { "FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30", false },
        { "FREQ=YEARLY;BYMONTH=4;BYMONTHDAY=31", false },
        { "FREQ=MONTHLY;BYDAY=5MO;BYMONTHDAY=1", false },
        { "FREQ=MONTHLY;BYSETPOS=2", false }, // one instance a month, on the start's day
        { "FREQ=YEARLY;BYSETPOS=2", false },
        { "FREQ=WEEKLY;BYSETPOS=2", true }, // libical leaves BYSETPOS to monthly and yearly rules
        { "FREQ=DAILY;BYMONTHDAY=-1", false }, // libical passes over these in a daily rule
        { "FREQ=DAILY;BYDAY=1MO", false },
        { "FREQ=DAILY;BYDAY=1MO,TU", true },
        { "FREQ=WEEKLY;BYDAY=2MO", true },
        { "FREQ=MONTHLY;BYDAY=5MO", true },
        { "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", true },
        { "FREQ=MONTHLY;BYMONTHDAY=-1", true },
        { "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", true },
        { "FREQ=YEARLY;BYYEARDAY=366", true },
        { "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO", true },
        { "FREQ=MONTHLY;BYHOUR=9,17;BYSETPOS=2", true },
    };
    const icaltimetype start = icaltime_from_string("20260301T083000Z");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rrule);
        const icalrecurrencetype rule = icalrecurrencetype_from_string(c.rrule);
        EXPECT_EQ(RecurrenceFilters::of(rule).canOccur(start), c.occurs);
        if (c.occurs)
            continue;
        // Left out only where libical finds nothing either (after walking for centuries).
        if (icalrecur_iterator* iterator = icalrecur_iterator_new(rule, start)) {
            EXPECT_TRUE(icaltime_is_null_time(icalrecur_iterator_next(iterator)));
            icalrecur_iterator_free(iterator);
        }
    }
}

}
