/*
 * Replays a recorded office day against the app and checks what it produced. The first test plays
 * the fixture trace through the sensing rig's activity monitor one second at a time. It samples
 * the monitor every second and keeps snapshots at chosen moments. The second test runs the full
 * WorkdayReplay and matches the delivered prompts against a table of times, levels and types. It
 * then reads the store back through the model context to check sessions, breaks, the passed
 * prompt, reflections, counters and the daily summary.
 */
#include "persistence/ModelContext.h"
#include "persistence/StoredDailySummary.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"
#include "sensing/ActivityTrace.h"
#include "support/AppPrinters.h"
#include "support/DatePrinter.h"
#include "support/QtPrinters.h"
#include "support/SensingRig.h"
#include "support/TestEnvironment.h"
#include "support/WorkdayFixture.h"
#include "support/WorkdayReplay.h"

#include <gtest/gtest.h>
#include <map>

using WorkdayFixture::at;

TEST(WorkdayTraceTest, FixtureReadsCleanlyAndHoldsTheDay)
{
    ScopedTimeZone zone(WorkdayFixture::timeZone);
    const ActivityTrace& trace = WorkdayFixture::trace();
    // The streamed message is evaluated only when the assertion fails, so front() is reached only
    // when there is at least one issue; it reports the first issue's line and text.
    ASSERT_TRUE(trace.issues().empty()) << trace.issues().front().line << ": "
                                        << trace.issues().front().message.toStdString();
    EXPECT_EQ(trace.startTime(), at(9, 0));
    EXPECT_EQ(trace.endTime(), at(17, 0));

    // What the real activity monitor makes of it at a few moments of the day.
    SensingRig rig(at(9, 0));
    std::map<Date, ActivitySnapshot> seen;
    // Each moment must equal a second the player actually visits, otherwise it is never recorded
    // and the size check after playback fails.
    const Date moments[] = { at(10, 0), at(10, 20), at(11, 40), at(12, 30), at(13, 30), at(15, 0), at(16, 30) };
    ActivityTracePlayer player = rig.player(trace);
    rig.monitor.start();
    std::optional<double> restAfterLunch;
    // Runs once per replayed second; the monitor is sampled before anything is read, so the rest
    // duration and snapshots taken in that second come after its sample.
    player.onSecond = [&](Date now) {
        rig.monitor.sample();
        if (now == at(13, 0))
            restAfterLunch = rig.monitor.takePendingRestDuration();
        for (Date moment : moments) {
            if (now == moment)
                seen[moment] = rig.monitor.snapshot();
        }
    };
    player.playToEnd();

    // Checked before indexing, because seen[] on a missing moment would insert a default snapshot
    // and the field checks would fail with misleading messages.
    ASSERT_EQ(seen.size(), std::size(moments));
    EXPECT_TRUE(seen[at(10, 0)].isUserActive);
    EXPECT_EQ(seen[at(10, 0)].foregroundBundleID, QStringLiteral("com.microsoft.VSCode"));
    EXPECT_GT(seen[at(10, 0)].keyboardEventsPerMinute, 60);
    EXPECT_EQ(seen[at(10, 20)].foregroundBundleID, QStringLiteral("org.mozilla.firefox"));
    EXPECT_TRUE(seen[at(10, 20)].isUserActive);
    EXPECT_FALSE(seen[at(11, 40)].hasRecentInput) << "away on the walk";
    EXPECT_TRUE(seen[at(12, 30)].isScreenLocked);
    EXPECT_EQ(restAfterLunch, 3600);
    EXPECT_TRUE(seen[at(13, 30)].isUserActive);
    EXPECT_EQ(seen[at(15, 0)].foregroundBundleID, QStringLiteral("us.zoom.xos"));
    EXPECT_TRUE(seen[at(15, 0)].isUserActive);
    EXPECT_TRUE(seen[at(16, 30)].isUserActive);
}

namespace {

// Rows in the order of `sortedBy`, or in store order.
template<typename T> std::vector<std::shared_ptr<T>> rows(WorkdayReplay& day, const char* sortedBy = nullptr)
{
    // With no sort key the descriptor stays empty and rows come back in store order.
    FetchDescriptor<T> descriptor;
    if (sortedBy)
        descriptor.sortBy.push_back({ sortedBy, SortOrder::forward });
    auto fetched = day.rig.store.context().fetch<T>(descriptor);
    // A failed fetch is recorded as a test failure but still yields an empty vector, so the
    // callers' size assertions stop the test.
    EXPECT_TRUE(fetched);
    return fetched ? *fetched : std::vector<std::shared_ptr<T>> {};
}

std::string eventLog(const WorkdayReplay& day)
{
    // One line per event: its time as HH:mm:ss, a space, then its text, so the first prompt shows
    // as a line starting 09:48:00.
    std::string log;
    for (const WorkdayReplay::Event& event : day.events())
        log += event.at.toQDateTime().toString(QStringLiteral("HH:mm:ss ")).toStdString() + event.what.toStdString()
            + "\n";
    return log;
}

}

// A whole office day: prompts come at the balanced thresholds, put-offs and a dismissal push the next
// ones back, an accepted walk counts down to its reflection, the lunch lock restarts the cycle, a
// meeting turns a walk into a stretch, and the store ends the day with the sessions, breaks, passed
// prompt, reflections, counters and summary.
TEST(WorkdayReplayTest, OfficeDayDeliversPromptsAndRecordsTheDay)
{
    WorkdayReplay day;
    day.run();
    // Attaches the whole event log to every failure in this test, so any mismatch shows the day as
    // it ran.
    SCOPED_TRACE("what happened:\n" + eventLog(day));

    // One row per delivered prompt in delivery order; duration is in seconds.
    struct ExpectedPrompt {
        Date at;
        RecoveryTriggerLevel level;
        RecoveryType type;
        double duration;
    };
    // Balanced thresholds from the session start at 09:03 (warm-up 180 s): light at 45 min, recommended
    // at 90 min plus 10 for the put-off, high priority at 120 plus 20. After lunch the cycle starts at
    // the unlock, 13:00; after the meeting stretch at 14:42 (60 s of passive presence delay the light).
    const ExpectedPrompt expected[] = {
        { at(9, 48), RecoveryTriggerLevel::light, RecoveryType::stretch, 120 },
        { at(10, 43), RecoveryTriggerLevel::recommended, RecoveryType::walk, 600 },
        { at(11, 23), RecoveryTriggerLevel::highPriority, RecoveryType::walk, 900 },
        { at(13, 45), RecoveryTriggerLevel::light, RecoveryType::stretch, 120 },
        { at(14, 40), RecoveryTriggerLevel::recommended, RecoveryType::stretch, 120 },
        { at(15, 28), RecoveryTriggerLevel::light, RecoveryType::stretch, 120 },
        { at(16, 23), RecoveryTriggerLevel::recommended, RecoveryType::walk, 600 },
    };
    // Delivery times come from the event log, not from prompts(), so the two sources are checked
    // against each other; e.g. the first is 09:03 + 45 min = 09:48 and the third is 09:03 + 140
    // min = 11:23.
    std::vector<Date> deliveredAt;
    for (const WorkdayReplay::Event& event : day.events()) {
        if (event.what.startsWith(QStringLiteral("prompt ")))
            deliveredAt.push_back(event.at);
    }
    // Both counts are asserted before the loop indexes prompts() and deliveredAt by i.
    ASSERT_EQ(day.prompts().size(), std::size(expected));
    ASSERT_EQ(deliveredAt.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const RecoveryPrompt& prompt = day.prompts()[i].prompt;
        EXPECT_EQ(deliveredAt[i], expected[i].at);
        EXPECT_EQ(prompt.level, expected[i].level);
        EXPECT_EQ(prompt.recoveryType, expected[i].type);
        EXPECT_EQ(prompt.duration, expected[i].duration);
        // Only the third row is high priority, so it alone should be modal and the other six
        // banners.
        EXPECT_EQ(day.prompts()[i].presentation.style,
            prompt.level >= RecoveryTriggerLevel::highPriority ? InterruptPresentationStyle::modal
                                                               : InterruptPresentationStyle::banner);
    }
    // The fifth prompt, at 14:40, is the meeting-adjusted one: recommended level, but a stretch
    // rather than a walk.
    EXPECT_EQ(day.prompts()[4].prompt.title, "Quick reset before your meeting");
    EXPECT_EQ(
        day.prompts()[4].prompt.message, "You have 12 minutes until \"Design review\". Take a brief stretch instead.");
    // One sound matches the single high-priority, modal prompt in the table.
    EXPECT_EQ(day.rig.sounds.played.size(), 1u) << "the full-screen prompt plays the alert sound once shown";

    // The accepted walk ran its 900 s down to the reflection.
    const auto& events = day.events();
    // Returns the first event in log order at or after from whose text matches exactly, or
    // events.end().
    auto find = [&](const QString& what, Date from) {
        return std::find_if(
            events.begin(), events.end(), [&](const auto& e) { return e.at >= from && e.what == what; });
    };
    auto walk = find(QStringLiteral("break walk"), at(11, 23));
    ASSERT_NE(walk, events.end());
    // Searching from the walk's own time keeps an earlier break's end from matching.
    auto walkOver = find(QStringLiteral("break over"), walk->at);
    ASSERT_NE(walkOver, events.end());
    EXPECT_EQ(walkOver->at - walk->at, 900);
    auto firstReflection = find(QStringLiteral("reflection better"), walk->at);
    ASSERT_NE(firstReflection, events.end());
    // The reflection is logged in the same second the break ends.
    EXPECT_EQ(firstReflection->at, walkOver->at);

    // The store at the end of the day.
    auto sessions = rows<StoredFocusSession>(day, "startedAt");
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]->startedAt, at(9, 3));
    // 09:03 to 12:00 is 2 h 57 min, or 10620 s.
    EXPECT_EQ(sessions[0]->durationSeconds, 10620) << "until the lunch lock at 12:00";
    EXPECT_EQ(sessions[0]->appBundleIdentifier, "com.microsoft.VSCode");
    EXPECT_EQ(sessions[0]->appName, "VS Code");
    EXPECT_EQ(sessions[1]->startedAt, at(13, 3));
    // 13:03, three minutes after the 13:00 unlock, to 17:00 is 3 h 57 min, or 14220 s.
    EXPECT_EQ(sessions[1]->durationSeconds, 14220) << "through the meeting until 17:00";
    for (const auto& session : sessions)
        EXPECT_TRUE(session->endedAt);

    auto breaks = rows<StoredRecoverySession>(day, "startedAt");
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_EQ(breaks[0]->typeRawValue, "walk");
    // The walk starts 15 minutes after its 11:23 prompt; at 900 s it ends at 11:53.
    EXPECT_EQ(breaks[0]->startedAt, at(11, 38));
    EXPECT_EQ(breaks[0]->completedDurationSeconds, 900);
    EXPECT_TRUE(breaks[0]->wasCompleted);
    EXPECT_EQ(breaks[1]->typeRawValue, "stretch");
    EXPECT_EQ(breaks[1]->startedAt, at(14, 42));
    EXPECT_TRUE(breaks[1]->wasCompleted);

    auto passed = rows<StoredPassedPrompt>(day);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0]->levelRawValue, 2);
    // The only passed prompt is the recommended walk offered at 10:43.
    EXPECT_EQ(passed[0]->occurredAt, at(10, 43));

    auto reflections = rows<StoredReflection>(day, "recordedAt");
    ASSERT_EQ(reflections.size(), 2u);
    EXPECT_EQ(reflections[0]->recoveryTypeRawValue, "walk");
    EXPECT_EQ(reflections[0]->outcomeRawValue, "better");
    EXPECT_EQ(reflections[1]->recoveryTypeRawValue, "stretch");
    EXPECT_EQ(reflections[1]->outcomeRawValue, "same");

    const StoredMetrics& metrics = *day.state().metricsService().cached();
    // The outcomes add up: 2 accepted + 4 snoozed + 1 dismissed = 7 delivered.
    EXPECT_EQ(metrics.promptsDelivered, 7);
    EXPECT_EQ(metrics.promptsAccepted, 2);
    EXPECT_EQ(metrics.promptsSnoozed, 4);
    EXPECT_EQ(metrics.promptsDismissed, 1);
    EXPECT_EQ(metrics.recoveriesCompleted, 2);

    auto summaries = rows<StoredDailySummary>(day);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0]->dayKey, "2026-3-10");
    // 10620 + 14220 = 24840 s, the two focus sessions together.
    EXPECT_EQ(summaries[0]->focusSeconds, 10620 + 14220);
    EXPECT_EQ(summaries[0]->breaksTaken, 2);
    EXPECT_EQ(summaries[0]->recoveryScore, day.state().recoveryScore());
    EXPECT_EQ(day.state().dailyFocusTime(), 10620 + 14220);
    EXPECT_FALSE(day.rig.store.context().hasChanges()) << "everything was saved";
    EXPECT_EQ(day.state().persistenceService().consecutiveFailures(), 0);
}
