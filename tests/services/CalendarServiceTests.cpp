/*
 * Tests CalendarService over a fake event source and a manual clock. currentContext(minutes)
 * queries the source from now to now + minutes × 60, takes the earliest event that starts within
 * that window and is not all-day, and reports whole minutes until it along with its title. Answers
 * are cached for a minute. Access is checked before any query and requested at most once per
 * service. Queries may complete later, even after the service is gone. The fixture shares one
 * source, clock and service, while table rows build their own.
 */
#include "services/CalendarService.h"

#include "support/CalendarPrinters.h"
#include "support/DatePrinter.h"
#include "support/FakeCalendarEventSource.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace {

const Date start = Date::fromReference(800'000'000);

CalendarEvent timed(const char* title, double startOffset, double duration = 1800)
{
    // A timed, not all-day event relative to start, lasting 30 minutes by default.
    return { QString::fromUtf8(title), start + startOffset, start + startOffset + duration, false };
}

struct ContextCase {
    const char* name;
    std::vector<CalendarEvent> events;
    CalendarContext expected;
};

class CalendarServiceTest : public testing::Test {
protected:
    ManualClock clock { start };
    FakeCalendarEventSource source;
    CalendarService service { source, clock };
};

TEST_F(CalendarServiceTest, NextEventTable)
{
    // Minutes are rounded down (899 s gives 14, 30 s gives 0). Events already under way and
    // all-day events are skipped. The horizon is exclusive, and ties keep the source order.
    const std::vector<ContextCase> cases = {
        { "nothing in the window", {}, {} },
        { "starts in 14 min 59 s", { timed("Standup", 14 * 60 + 59) }, { 14, QStringLiteral("Standup") } },
        { "starts in 30 s counts as 0", { timed("Soon", 30) }, { 0, QStringLiteral("Soon") } },
        { "starts exactly now", { timed("Now", 0) }, { 0, QStringLiteral("Now") } },
        // An event under way is not the next one, even when the source hands it over for the window.
        { "started 1 min ago", { timed("Running", -60) }, {} },
        { "started 10 min ago, another later", { timed("Running", -600), timed("Review", 20 * 60) },
            { 20, QStringLiteral("Review") } },
        { "all-day event alone", { { QStringLiteral("Holiday"), start - 3600, start + 20 * 3600, true } }, {} },
        { "earliest wins whatever the source order", { timed("Later", 25 * 60), timed("Earlier", 5 * 60) },
            { 5, QStringLiteral("Earlier") } },
        { "equal starts keep the source order", { timed("First", 120), timed("Second", 120) },
            { 2, QStringLiteral("First") } },
        { "event without a title", { { std::nullopt, start + 600, start + 900, false } }, { 10, std::nullopt } },
        { "starting at the horizon is outside", { timed("Edge", 30 * 60) }, {} },
    };
    for (const ContextCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeCalendarEventSource caseSource;
        caseSource.storedEvents = testCase.events;
        CalendarService caseService(caseSource, clock);
        EXPECT_EQ(caseService.currentContext(30), testCase.expected);
        ASSERT_EQ(caseSource.queries.size(), 1u);
        EXPECT_EQ(caseSource.queries[0].from, start);
        EXPECT_EQ(caseSource.queries[0].to, start + 30 * 60);
    }
}

TEST_F(CalendarServiceTest, AnswersAreCachedForAMinute)
{
    source.storedEvents = { timed("Standup", 10 * 60) };
    EXPECT_EQ(service.currentContext(30)->hasMeetingWithinMinutes, 10);
    // At 30 s the cached answer is returned without a new query.
    clock.advance(30);
    EXPECT_EQ(service.currentContext(30)->hasMeetingWithinMinutes, 10) << "cached answer, not recomputed";
    EXPECT_EQ(source.queries.size(), 1u);
    clock.advance(31);
    // At 61 s the cache is stale. The new query finds 600 − 61 = 539 s to go, which rounds down to
    // 8 minutes.
    EXPECT_EQ(service.currentContext(30)->hasMeetingWithinMinutes, 8);
    EXPECT_EQ(source.queries.size(), 2u);
    EXPECT_EQ(service.lastFetch(), start + 61);
}

TEST_F(CalendarServiceTest, AnEmptyWindowIsCachedToo)
{
    EXPECT_EQ(service.currentContext(30), CalendarContext {});
    clock.advance(59);
    // An empty result is cached as well: within 59 s there is no second query.
    EXPECT_EQ(service.currentContext(30), CalendarContext {});
    EXPECT_EQ(source.queries.size(), 1u);
}

TEST_F(CalendarServiceTest, WithoutAccessNothingIsAskedOrCached)
{
    source.storedEvents = { timed("Standup", 600) };
    for (auto status : { CalendarAuthorizationStatus::denied, CalendarAuthorizationStatus::notDetermined }) {
        source.status = status;
        // Asking twice in each state shows that nothing gets cached while access is missing.
        EXPECT_EQ(service.currentContext(30), std::nullopt);
        EXPECT_EQ(service.currentContext(30), std::nullopt);
    }
    EXPECT_TRUE(source.queries.empty());
    EXPECT_EQ(service.cachedContext(), std::nullopt);
    EXPECT_EQ(service.lastFetch(), std::nullopt);

    // Access given later (no new request) takes effect at the next question.
    source.status = CalendarAuthorizationStatus::fullAccess;
    EXPECT_EQ(service.currentContext(30)->hasMeetingWithinMinutes, 10);
}

TEST_F(CalendarServiceTest, AccessIsRequestedOncePerRun)
{
    int completions = 0;
    // Only the first refresh requests access, but every refresh runs its completion.
    service.refresh([&] { ++completions; });
    service.refresh([&] { ++completions; });
    EXPECT_EQ(source.requestCount, 1);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(service.hasRequestedAccess());

    source.grant = false;
    // A new service makes its own single request, so the count rises to 2, and a denial is not
    // retried by that service.
    CalendarService denied(source, clock);
    denied.refresh({});
    denied.refresh({});
    EXPECT_EQ(source.requestCount, 2) << "a denied request is not repeated either";
}

TEST_F(CalendarServiceTest, AGrantDropsTheCacheButADenialKeepsIt)
{
    source.storedEvents = { timed("Standup", 600) };
    ASSERT_TRUE(service.currentContext(30));
    source.answerLater = true;
    // The access answer is held back so it arrives after refresh returns. A denial leaves the
    // cached context in place.
    service.refresh({});
    source.answerAccess(false);
    EXPECT_TRUE(service.cachedContext());

    CalendarService granted(source, clock);
    ASSERT_TRUE(granted.currentContext(30));
    granted.refresh({});
    // A grant clears both the cached context and lastFetch, so the next question queries again.
    source.answerAccess(true);
    EXPECT_EQ(granted.cachedContext(), std::nullopt);
    EXPECT_EQ(granted.lastFetch(), std::nullopt);
}

TEST_F(CalendarServiceTest, ALateAnswerAfterTheServiceIsGoneIsHarmless)
{
    source.answerLater = true;
    bool completed = false;
    {
        CalendarService shortLived(source, clock);
        shortLived.refresh([&] { completed = true; });
    }
    // The service is destroyed before the answer comes, yet the completion still runs.
    source.answerAccess(true);
    EXPECT_TRUE(completed);
}

TEST_F(CalendarServiceTest, ASourceThatAnswersLaterNeverHoldsUpTheQuestion)
{
    source.answerEventsLater = true;
    source.storedEvents = { timed("Standup", 10 * 60) };
    // While a query is pending there is no answer, and no second query is started.
    EXPECT_EQ(service.currentContext(30), std::nullopt) << "no answer yet";
    EXPECT_EQ(service.currentContext(30), std::nullopt);
    EXPECT_EQ(source.queries.size(), 1u) << "one question under way at a time";
    source.answerEvents();
    EXPECT_EQ(service.currentContext(30)->hasMeetingWithinMinutes, 10);

    // Once the answer is a minute old a new one is asked for; the old one stands until it arrives.
    clock.advance(60);
    source.storedEvents = { timed("Review", 5 * 60) };
    EXPECT_EQ(service.currentContext(30)->nextMeetingTitle, QStringLiteral("Standup"));
    source.answerEvents();
    EXPECT_EQ(service.currentContext(30)->nextMeetingTitle, QStringLiteral("Review"));
    EXPECT_EQ(service.lastFetch(), start + 60);
    EXPECT_EQ(source.queries.size(), 2u);
}

TEST_F(CalendarServiceTest, ALateEventAnswerAfterTheServiceIsGoneIsHarmless)
{
    source.answerEventsLater = true;
    {
        CalendarService shortLived(source, clock);
        shortLived.currentContext(30);
    }
    // An answer arriving after destruction starts no further query.
    source.answerEvents();
    EXPECT_EQ(source.queries.size(), 1u);
}

TEST_F(CalendarServiceTest, AClockSetBackDoesNotKeepAnOldAnswer)
{
    source.storedEvents = { timed("Standup", 600) };
    ASSERT_TRUE(service.currentContext(30));
    // Setting the clock back makes the cached answer count as stale, so a second query is made.
    clock.advance(-3600);
    service.currentContext(30);
    EXPECT_EQ(source.queries.size(), 2u);
}

}
