/*
 * Unit tests for TimelineAssembly's steps, run on rows written to a HistoryFixture store: grouping
 * focus sessions, choosing the listed events, loading day buckets, matching reflections to breaks,
 * and computing badges and ordinals. Test rows are built oldest first, and groupsOf reverses them
 * into the newest-first order groupFocusSessions is given before grouping. fetchAll reads every
 * row of one type for the steps that take stored rows. load is tested end to end against the
 * fixture's Berlin zone and fixed clock, covering the event cap, fetch limits, the thirty-day
 * window, the daylight-saving change and failed reads.
 */
#include "history/HistoryFixture.h"
#include "history/TimelineAssembly.h"
#include "model/L10n.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using Session = HistoryFixture::Session;
using Recovery = HistoryFixture::Recovery;

// The result is a Berlin wall-clock time, so it is only called while a HistoryFixture or a
// ScopedTimeZone holds the zone, as every test here arranges first.
Date local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return HistoryFixture::local(year, month, day, hour, minute, second);
}

// The result comes back newest first, so the oldest group is at the back.
std::vector<FocusGroup> groupsOf(const std::vector<std::shared_ptr<StoredFocusSession>>& oldestFirst)
{
    // The store hands sessions over newest first.
    TimelineAssembly::FocusSessions newestFirst(oldestFirst.rbegin(), oldestFirst.rend());
    return TimelineAssembly::groupFocusSessions(newestFirst);
}

template<typename T> std::vector<std::shared_ptr<T>> fetchAll(ModelContext& context)
{
    // A failed fetch records a test failure and yields an empty vector, so the test can carry on.
    auto rows = context.fetch(FetchDescriptor<T> {});
    EXPECT_TRUE(rows);
    return rows ? *rows : std::vector<std::shared_ptr<T>> {};
}

// Returns the bucket whose date is exactly the given local midnight, or null when the snapshot has
// none.
const DayBucket* bucketOn(const TimelineSnapshot& snapshot, Date day)
{
    for (const DayBucket& bucket : snapshot.buckets) {
        if (bucket.date == day)
            return &bucket;
    }
    return nullptr;
}

}

TEST(TimelineGrouping, MergesSameAppAcrossGapsOfAtMostFiveMinutes)
{
    HistoryFixture store;
    struct Case {
        double gap;
        size_t groups;
        double firstTotal;
    };
    // 10:00 for 30 min, then 10 min more after the gap.
    const Case cases[] = { { 240, 1, 2640 }, { 300, 1, 2700 }, { 301, 2, 600 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        const Date start = local(2026, 3, 18, 10);
        auto first = store.addSession(start, 1800);
        // Sessions from earlier cases stay in the store, but only the two passed to groupsOf are
        // grouped.
        auto second = store.addSession(start + 1800 + c.gap, 600);
        const std::vector<FocusGroup> groups = groupsOf({ first, second });
        ASSERT_EQ(groups.size(), c.groups);
        // Newest first: a merged group keeps the first session's id and start.
        const FocusGroup& merged = groups.back();
        EXPECT_EQ(merged.id, first->id);
        EXPECT_EQ(merged.startedAt, start);
        if (c.groups == 1) {
            EXPECT_EQ(merged.totalDuration, c.firstTotal);
            EXPECT_EQ(merged.sessionCount, 2);
        } else {
            EXPECT_EQ(groups.front().totalDuration, c.firstTotal);
        }
    }
}

TEST(TimelineGrouping, NestedSessionKeepsTheLaterEndAndTheHigherPeak)
{
    HistoryFixture store;
    const Date start = local(2026, 3, 18, 10);
    // The outer session runs 10:00 to 11:00 and the inner 10:10 to 10:20. The group ends at the
    // later end, so its total stays 3600 rather than 3600 + 600, and its peak is the larger of 40
    // and 90.
    auto outer = store.addSession(
        Session { start, 3600, QStringLiteral("com.figma.Desktop"), QStringLiteral("Figma"), false, 40 });
    auto inner = store.addSession(
        Session { start + 600, 600, QStringLiteral("com.figma.Desktop"), QStringLiteral("Figma"), false, 90 });
    const std::vector<FocusGroup> groups = groupsOf({ outer, inner });
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_EQ(groups[0].totalDuration, 3600);
    EXPECT_EQ(groups[0].sessionCount, 2);
    EXPECT_EQ(groups[0].peakLoad, 90);
}

TEST(TimelineGrouping, ComparesStoredIdentifiersNotTheirNormalizedForms)
{
    HistoryFixture store;
    const Date start = local(2026, 3, 18, 10);
    auto app = store.addSession(Session { start, 600, QStringLiteral("com.microsoft.VSCode") });
    // Only 10 seconds apart, yet the helper's identifier differs from the app's, so the two stay
    // separate groups.
    auto helper = store.addSession(Session { start + 610, 600, QStringLiteral("com.microsoft.VSCode.helper") });
    EXPECT_EQ(groupsOf({ app, helper }).size(), 2U);
}

TEST(TimelineGrouping, DropsSystemProcessesAndShortClosedSessions)
{
    HistoryFixture store;
    const Date start = local(2026, 3, 18, 10);
    struct Case {
        Session session;
        bool kept;
    };
    // The four system identifiers are dropped whatever their length. A closed session is dropped
    // below 120 seconds and kept at exactly 120.
    const Case cases[] = {
        { Session { start, 1800, QStringLiteral("com.apple.loginwindow") }, false },
        { Session { start, 1800, QStringLiteral("com.apple.ScreenSaver.engine") }, false },
        { Session { start, 1800, QStringLiteral("com.apple.SecurityAgent") }, false },
        { Session { start, 1800, QStringLiteral("com.apple.UserNotificationCenter") }, false },
        { Session { start, 119 }, false },
        { Session { start, 120 }, true },
        // An open session is kept whatever its stored duration.
        { Session { start, 0, QStringLiteral("com.microsoft.VSCode"), QStringLiteral("VS Code"), true }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session.bundle.toStdString() + " " + std::to_string(c.session.duration));
        auto row = store.addSession(c.session);
        EXPECT_EQ(groupsOf({ row }).size(), c.kept ? 1U : 0U);
    }
}

TEST(TimelineEvents, ListsGroupsOfAtLeastOneMinute)
{
    HistoryFixture store;
    const Date start = local(2026, 3, 18, 10);
    // Groups shorter than 60 seconds are not listed even while open: 30 and 59 are dropped, while
    // 60 and 65 are kept.
    for (const double duration : { 30.0, 59.0, 60.0, 65.0 }) {
        SCOPED_TRACE(duration);
        auto open = store.addSession(
            Session { start, duration, QStringLiteral("com.microsoft.VSCode"), QStringLiteral("VS Code"), true });
        const auto events = TimelineAssembly::keptEvents({}, groupsOf({ open }), {});
        EXPECT_EQ(events.size(), duration >= 60 ? 1U : 0U);
    }
}

TEST(TimelineEvents, EqualDatesKeepBreaksBeforeFocusBeforePassedPrompts)
{
    HistoryFixture store;
    const Date at = local(2026, 3, 18, 10);
    auto recovery = store.addRecovery(Recovery { at });
    auto session = store.addSession(at, 600);
    store.addPassed(at);
    store.save();
    // All three rows fall at the same instant, so only the tie order decides their places: break,
    // then focus, then passed prompt.
    const auto events = TimelineAssembly::keptEvents(
        { recovery }, groupsOf({ session }), fetchAll<StoredPassedPrompt>(store.context()));
    ASSERT_EQ(events.size(), 3U);
    EXPECT_NE(events[0].recovery(), nullptr);
    EXPECT_NE(events[1].focus(), nullptr);
    EXPECT_NE(events[2].passed(), nullptr);
}

TEST(TimelineLoad, CapsAtTwentyEventsWhileDayTotalsCoverTheWholeDay)
{
    // The clock stands at 20:00 on 18 March.
    HistoryFixture store({ 2026, 3, 18, 20 });
    // 25 passed prompts today from 08:00 on, one every ten minutes; the five oldest fall off.
    for (int i = 0; i < 25; ++i)
        store.addPassed(local(2026, 3, 18, 8) + i * 600.0);
    // Yesterday holds only a break, older than every listed moment, and a screen lock.
    store.addRecovery(Recovery { local(2026, 3, 17, 9) });
    // A screen-lock session is never listed. Yesterday's break is older than the 20th listed
    // moment and falls off, so no bucket is made for yesterday.
    store.addSession(Session { local(2026, 3, 17, 12), 900, QStringLiteral("com.apple.loginwindow") });
    // A short focus session and a lock-screen session today: not listed, but counted in the day's focus.
    store.addSession(Session { local(2026, 3, 18, 7), 90 });
    store.addSession(Session { local(2026, 3, 18, 7, 30), 1200, QStringLiteral("com.apple.loginwindow") });
    store.save();

    const TimelineSnapshot snapshot = TimelineAssembly::load(store.context(), store.clock());
    ASSERT_EQ(snapshot.buckets.size(), 1U);
    const DayBucket& today = snapshot.buckets[0];
    EXPECT_EQ(today.events.size(), 20U);
    EXPECT_EQ(today.events.back().date(), local(2026, 3, 18, 8) + 5 * 600.0);
    EXPECT_EQ(today.passed, 25);
    // 1290 = 90 + 1200: the day's focus counts both the short session and the lock-screen session,
    // though neither is listed.
    EXPECT_EQ(today.focusSeconds, 1290);
    EXPECT_EQ(bucketOn(snapshot, local(2026, 3, 17)), nullptr);
}

TEST(TimelineLoad, DayTotalsCountOnlyCompletedBreaksAndIncludeRowsPastTheFetchLimits)
{
    HistoryFixture store({ 2026, 3, 18, 23 });
    // 45 completed and 5 stopped breaks today: more than the 40 rows a load fetches.
    for (int i = 0; i < 50; ++i)
        store.addRecovery(Recovery { local(2026, 3, 18, 1) + i * 1200.0, QStringLiteral("walk"), i % 10 != 0 });
    store.save();
    const TimelineSnapshot snapshot = TimelineAssembly::load(store.context(), store.clock());
    ASSERT_EQ(snapshot.buckets.size(), 1U);
    EXPECT_EQ(snapshot.buckets[0].breaks, 45);
}

TEST(TimelineLoad, DayBucketsFollowLocalDaysAcrossTheDaylightSavingChange)
{
    // Berlin moves its clocks from 02:00 to 03:00 on 29 March 2026: that day has 23 hours.
    HistoryFixture store({ 2026, 3, 30, 12 });
    // One prompt on 28 March, two on 29 March and one on 30 March, so three local-day buckets are
    // made.
    store.addPassed(local(2026, 3, 28, 23, 59));
    store.addPassed(local(2026, 3, 29, 0, 1));
    store.addPassed(local(2026, 3, 29, 23, 30));
    store.addPassed(local(2026, 3, 30, 0, 10));
    store.save();
    const TimelineSnapshot snapshot = TimelineAssembly::load(store.context(), store.clock());
    ASSERT_EQ(snapshot.buckets.size(), 3U);
    EXPECT_EQ(snapshot.buckets[0].date, local(2026, 3, 30));
    EXPECT_EQ(snapshot.buckets[1].date, local(2026, 3, 29));
    // Bucket dates are local midnights, so 28 to 29 March is 24 hours apart and 29 to 30 March
    // only 23.
    EXPECT_EQ(snapshot.buckets[1].date - snapshot.buckets[2].date, 24 * 3600.0);
    EXPECT_EQ(snapshot.buckets[0].date - snapshot.buckets[1].date, 23 * 3600.0);
    EXPECT_EQ(snapshot.buckets[1].events.size(), 2U);
    EXPECT_EQ(snapshot.buckets[1].passed, 2);
    // The identity is the UTC date of the local midnight.
    EXPECT_EQ(snapshot.buckets[1].id, QStringLiteral("2026-03-28"));
}

TEST(TimelineLoad, LeavesOutRowsOlderThanThirtyDays)
{
    HistoryFixture store({ 2026, 3, 18, 16 });
    // Thirty days before 16:00 on 18 March is 16:00 on 16 February. That instant is kept, and one
    // second earlier is left out.
    store.addPassed(local(2026, 2, 16, 16) - 1);
    store.addPassed(local(2026, 2, 16, 16));
    store.save();
    const TimelineSnapshot snapshot = TimelineAssembly::load(store.context(), store.clock());
    ASSERT_EQ(snapshot.buckets.size(), 1U);
    EXPECT_EQ(snapshot.buckets[0].events.size(), 1U);
}

TEST(TimelineReflections, MatchWithinTwoMinutesBeforeToAnHourAfterTheEnd)
{
    HistoryFixture store;
    struct Case {
        double offset; // from the break's end
        bool matched;
    };
    // A reflection matches from 120 seconds before the break's end to 3600 seconds after it, with
    // both ends inclusive.
    const Case cases[] = { { -121, false }, { -120, true }, { 3600, true }, { 3601, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        auto recovery = store.addRecovery(Recovery { local(2026, 3, 18, 10) });
        store.addReflection(*recovery->endedAt + c.offset, QStringLiteral("walk"), QStringLiteral("worse"));
        store.save();
        const auto matched
            = TimelineAssembly::matchReflections(fetchAll<StoredReflection>(store.context()), { recovery });
        EXPECT_EQ(matched.contains(recovery->id), c.matched);
        if (c.matched) {
            EXPECT_EQ(matched.value(recovery->id), ReflectionOutcome::worse);
        }
        // Each case's reflections are removed, so the next case only sees its own reflection.
        // matchReflections is given only that case's break.
        for (const auto& row : fetchAll<StoredReflection>(store.context()))
            store.context().remove(row);
        store.save();
    }
}

TEST(TimelineReflections, OneAnswerGoesToTheEarlierBreakOfItsType)
{
    HistoryFixture store;
    // A walk reflection at 10:20 could fit both completed walks. It goes to the earlier one
    // whatever order the breaks are passed in. The run differs in type, and the stopped walk gets
    // nothing.
    auto earlier = store.addRecovery(Recovery { local(2026, 3, 18, 10) });
    auto later = store.addRecovery(Recovery { local(2026, 3, 18, 10, 10) });
    auto other = store.addRecovery(Recovery { local(2026, 3, 18, 10, 5), QStringLiteral("run") });
    auto stopped = store.addRecovery(Recovery { local(2026, 3, 18, 10, 6), QStringLiteral("walk"), false });
    store.addReflection(local(2026, 3, 18, 10, 20), QStringLiteral("walk"), QStringLiteral("nonsense"));
    store.save();
    const auto matched = TimelineAssembly::matchReflections(
        fetchAll<StoredReflection>(store.context()), { later, other, stopped, earlier });
    // Exactly one break is matched, since one reflection yields at most one match.
    ASSERT_EQ(matched.size(), 1);
    // An unknown outcome reads as "same".
    EXPECT_EQ(matched.value(earlier->id), ReflectionOutcome::same);
}

TEST(TimelineReflections, UnknownTypesOnBothSidesMatchAsWalks)
{
    HistoryFixture store;
    // Both the break type "juggle" and the reflection types "hop" and "skip" read as walks. So the
    // 10:06 reflection matches the 10:00 break, and the 11:06 reflection matches the 11:00 walk.
    auto odd = store.addRecovery(Recovery { local(2026, 3, 18, 10), QStringLiteral("juggle") });
    auto walk = store.addRecovery(Recovery { local(2026, 3, 18, 11) });
    store.addReflection(local(2026, 3, 18, 10, 6), QStringLiteral("hop"), QStringLiteral("better"));
    store.addReflection(local(2026, 3, 18, 11, 6), QStringLiteral("skip"), QStringLiteral("worse"));
    store.save();
    const auto matched = TimelineAssembly::matchReflections(fetchAll<StoredReflection>(store.context()), { odd, walk });
    EXPECT_EQ(matched.value(odd->id), ReflectionOutcome::better);
    EXPECT_EQ(matched.value(walk->id), ReflectionOutcome::worse);
}

TEST(TimelineBadges, LongestThisWeekNeedsTwentyFiveMinutesWithinSevenDays)
{
    ScopedTimeZone zone { "Europe/Berlin" };
    const Date now = local(2026, 3, 18, 16);
    struct Case {
        Date startedAt;
        double duration;
        bool badged;
    };
    // Now is 16:00 on 18 March. 1500 seconds, that is 25 minutes, earns the badge and 1499 does
    // not. 16:00 on 11 March, exactly seven days back, still counts, while 10 March does not.
    const Case cases[] = {
        { local(2026, 3, 18, 9), 1500, true },
        { local(2026, 3, 18, 9), 1499, false },
        { local(2026, 3, 11, 16), 2000, true },
        { local(2026, 3, 10, 9), 2000, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        FocusGroup group { QUuid::createUuid(), QStringLiteral("a"), QStringLiteral("A"), AppCategory::deepWork,
            c.startedAt, c.duration, 1, 0 };
        const auto badges = TimelineAssembly::computeBadges({ TimelineEvent(group) }, now);
        EXPECT_EQ(badges.value(group.id), c.badged ? QStringLiteral("Longest this week") : QString());
    }
}

TEST(TimelineBadges, OldStretchDoesNotCompeteAndTiesGoToTheNewer)
{
    ScopedTimeZone zone { "Europe/Berlin" };
    const Date now = local(2026, 3, 18, 16);
    auto group = [](Date startedAt, double duration) {
        return FocusGroup { QUuid::createUuid(), QStringLiteral("a"), QStringLiteral("A"), AppCategory::deepWork,
            startedAt, duration, 1, 0 };
    };
    // Newer and older tie at 1600 seconds, and the tie goes to the newer. Ancient is the longest
    // at 4000 but lies outside the seven days, so it does not compete.
    const FocusGroup newer = group(local(2026, 3, 18, 9), 1600);
    const FocusGroup older = group(local(2026, 3, 17, 9), 1600);
    const FocusGroup ancient = group(local(2026, 3, 10, 9), 4000);
    const auto badges
        = TimelineAssembly::computeBadges({ TimelineEvent(newer), TimelineEvent(older), TimelineEvent(ancient) }, now);
    ASSERT_EQ(badges.size(), 1);
    EXPECT_TRUE(badges.contains(newer.id));
}

TEST(TimelineBadges, RepeatedCompletedBreaksOfOneTypeTodayGetOrdinals)
{
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    HistoryFixture store;
    // Only today's completed walks are counted. The first walk gets no badge, the stopped walk and
    // the run neither count nor get one, and yesterday's two walks do not raise today's count.
    auto yesterdayWalk = store.addRecovery(Recovery { local(2026, 3, 17, 9) });
    auto yesterdayWalk2 = store.addRecovery(Recovery { local(2026, 3, 17, 11) });
    auto first = store.addRecovery(Recovery { local(2026, 3, 18, 9) });
    auto stopped = store.addRecovery(Recovery { local(2026, 3, 18, 9, 30), QStringLiteral("walk"), false });
    auto run = store.addRecovery(Recovery { local(2026, 3, 18, 10), QStringLiteral("run") });
    auto second = store.addRecovery(Recovery { local(2026, 3, 18, 11) });
    auto third = store.addRecovery(Recovery { local(2026, 3, 18, 12) });
    std::vector<TimelineEvent> events;
    // Events are passed newest first.
    for (const auto& row : { third, second, run, stopped, first, yesterdayWalk2, yesterdayWalk })
        events.emplace_back(row);
    const auto badges = TimelineAssembly::computeBadges(events, store.clock().now());
    EXPECT_EQ(badges.size(), 2);
    EXPECT_EQ(badges.value(second->id), QStringLiteral("2nd today"));
    EXPECT_EQ(badges.value(third->id), QStringLiteral("3rd today"));
}

TEST(TimelineBadges, OrdinalTexts)
{
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // 11, 12 and 13 take "th" even though they end in 1, 2 and 3, and so does 111.
    const std::pair<int, const char*> cases[] = { { 1, "1st" }, { 2, "2nd" }, { 3, "3rd" }, { 4, "4th" },
        { 11, "11th" }, { 12, "12th" }, { 13, "13th" }, { 21, "21st" }, { 22, "22nd" }, { 111, "111th" } };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(TimelineAssembly::ordinalText(number), QString::fromUtf8(text)) << number;
    // German shows the bare number. The locale is set back to English afterwards so that later
    // tests in the process keep their English texts.
    L10n::setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TimelineAssembly::ordinalText(2), QStringLiteral("2"));
    L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(TimelineLoad, FailedReadsGiveAnEmptyList)
{
    HistoryFixture store;
    store.fillTypicalWeek();
    ASSERT_FALSE(TimelineAssembly::load(store.context(), store.clock()).buckets.empty());
    // Once reads fail, load gives an empty snapshot: no buckets, badges or reflections.
    store.store().setReadsFail(true);
    const TimelineSnapshot snapshot = TimelineAssembly::load(store.context(), store.clock());
    EXPECT_TRUE(snapshot.buckets.empty());
    EXPECT_TRUE(snapshot.badges.isEmpty());
    EXPECT_TRUE(snapshot.reflectionByRecovery.isEmpty());
}
