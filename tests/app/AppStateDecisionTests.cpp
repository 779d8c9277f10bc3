/*
 * Drives AppState's prompt decisions on the rig's clock and checks what reaches the presenter.
 * WorkingRig builds a rig, optionally prepares it, starts it, begins work and ticks once, so the
 * session is active and the break cycle is anchored at cycleStart. tickUntil then moves the clock
 * to an exact offset from that anchor. Tests read the delivered prompts, the recovery service's
 * spent levels and the cached metrics. AsyncCalendarRig installs the real CalendarService over a
 * fake source that answers through the Qt event loop, to show how often the source is asked and
 * how old the answer a prompt reads may be.
 */
#include "app/AppState.h"
#include "app/PromptDecision.h"
#include "persistence/StoredMetrics.h"
#include "services/CalendarService.h"
#include "support/AppPrinters.h"
#include "support/AppStateRig.h"
#include "support/DatePrinter.h"
#include "support/FakeCalendarEventSource.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every offset and duration in these tests is in seconds, so 45 * minute is the 2700 s mark of a
// cycle.
constexpr double minute = 60;

// Works in the editor from the rig's start; the session turns active on the first tick, which anchors the
// break cycle there. `prepare` sets the rig up before it starts; with `turnsEventLoop` the event loop
// runs after every tick, so that answers queued by a service arrive.
struct WorkingRig {
    // The order in the body matters. prepare runs before start, so anything it swaps in is used
    // from the first evaluation. tick(0) after work lets the first evaluation see activity without
    // moving the clock, so the session turns active exactly at cycleStart.
    explicit WorkingRig(Date start = AppStateRig::defaultStart(), std::function<void(AppStateRig&)> prepare = {},
        bool turnsEventLoop = false)
        : rig(start)
        , m_turnsEventLoop(turnsEventLoop)
    {
        if (prepare)
            prepare(rig);
        rig.start();
        rig.work();
        tick(0);
        EXPECT_EQ(state().sessionState(), FocusSessionState::active);
    }

    AppState& state() { return *rig.state; }
    // With the loop turning, answers a service queued during this tick are handled before the next
    // tick evaluates again.
    void tick(double seconds)
    {
        rig.tick(seconds);
        if (m_turnsEventLoop)
            QCoreApplication::processEvents();
    }
    // Ticks until `seconds` after the start of the cycle.
    void tickUntil(double seconds)
    {
        // Steps a full minute while more than a minute remains, then one partial tick lands on the
        // target exactly. For a target of 2699 s the loop stops at 2640 and the last tick is 59 s;
        // a target equal to now ends with tick(0).
        const Date target = cycleStart + seconds;
        while (rig.clock.now() + minute < target)
            tick(minute);
        tick(target - rig.clock.now());
    }
    size_t delivered() const { return rig.presenter.presented.size(); }
    const RecoveryPrompt& lastPrompt() const { return rig.presenter.presented.back().prompt; }

    AppStateRig rig;
    // Initialised right after rig is built, before the constructor body runs. Since the body only
    // ticks by 0, this equals the moment the session turned active.
    Date cycleStart { rig.clock.now() };

private:
    bool m_turnsEventLoop { false };
};

}

TEST(AppStateDecisionTest, FirstPromptComesAtThePresetsShiftedThreshold)
{
    struct Case {
        const char* label;
        SensitivityPreset preset;
        int snoozes;
        double passiveSeconds;
        Date start;
        double firstPromptAt; // seconds into the cycle
    };
    const Date morning = AppStateRig::defaultStart();
    // Each case gives the second at which the first light prompt is due. Balanced is 45 min,
    // strict 38 and gentle 54. Two snoozes add 20 min (65), and 200 passive seconds add 200 s. A
    // 22:30 start takes a 15 min credit (45 − 15 = 30), and 02:00 a 10 min credit (35).
    const Case cases[] = {
        { "balanced", SensitivityPreset::balanced, 0, 0, morning, 45 * minute },
        { "strict", SensitivityPreset::strict, 0, 0, morning, 38 * minute },
        { "gentle", SensitivityPreset::gentle, 0, 0, morning, 54 * minute },
        { "balanced, two snoozes", SensitivityPreset::balanced, 2, 0, morning, 65 * minute },
        { "balanced, 200 s passive", SensitivityPreset::balanced, 0, 200, morning, 45 * minute + 200 },
        { "balanced at 22:30, 15 min credit", SensitivityPreset::balanced, 0, 0, AppStateRig::at(2026, 3, 9, 22, 30),
            30 * minute },
        { "balanced at 02:00, 10 min credit", SensitivityPreset::balanced, 0, 0, AppStateRig::at(2026, 3, 10, 2, 0),
            35 * minute },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WorkingRig working(c.start);
        AppState& state = working.state();
        state.selectSensitivityPreset(c.preset);
        state.recoveryService().snoozeCount = c.snoozes;
        state.passiveFocusTracker().accumulatedPassiveSeconds = c.passiveSeconds;

        // One second short of the mark nothing may be delivered or open. On the mark exactly one
        // light stretch of 120 s arrives, is published as the active prompt, marks level 1 spent
        // and counts one delivery.
        working.tickUntil(c.firstPromptAt - 1);
        EXPECT_EQ(working.delivered(), 0u);
        EXPECT_FALSE(state.activePrompt());
        working.tickUntil(c.firstPromptAt);
        ASSERT_EQ(working.delivered(), 1u);
        EXPECT_EQ(working.lastPrompt().level, RecoveryTriggerLevel::light);
        EXPECT_EQ(working.lastPrompt().recoveryType, RecoveryType::stretch);
        EXPECT_EQ(working.lastPrompt().duration, 120);
        EXPECT_EQ(state.activePrompt(), working.lastPrompt());
        EXPECT_TRUE(state.recoveryService().triggeredLevels.contains(1));
        EXPECT_EQ(state.metricsService().cached()->promptsDelivered, 1);
    }
}

TEST(AppStateDecisionTest, PutOffHigherLevelLetsTheLowerOneFireInTheSameCycle)
{
    WorkingRig working;
    AppState& state = working.state();
    // Nothing fired for 95 minutes (a long focus the prompts missed): the highest reached level comes first.
    state.recoveryService().snoozeCount = 0;
    // Empties the presenter's record and resets the cycle, leaving only a resolution stamped at
    // the anchor; 95 minutes later the 300 s spacing after it is long past.
    working.rig.presenter.presented.clear();
    state.recoveryService().lastPromptResolvedAt = working.rig.clock.now();
    state.recoveryService().triggeredLevels = {};
    state.recoveryService().activePrompt.reset();
    // Keep every prompt closed until 95 minutes in.
    state.recoveryService().activeRecovery = ActiveRecoverySession { RecoveryType::eyes, 1e9, 1e9, std::nullopt };
    working.tickUntil(95 * minute);
    // Removing the blocking break and ticking by 0 runs a single evaluation at exactly 95 min. It
    // offers the recommended level and leaves light unspent.
    state.recoveryService().activeRecovery.reset();
    working.rig.tick(0);
    ASSERT_EQ(working.delivered(), 1u);
    EXPECT_EQ(working.lastPrompt().level, RecoveryTriggerLevel::recommended);

    // The snooze stamps the resolution at 95 min, so light, still unspent, may come 300 s later:
    // not at +299, only at +300.
    state.snoozePrompt();
    working.tickUntil(95 * minute + 299);
    EXPECT_EQ(working.delivered(), 1u) << "300 s pass between a resolution and the next prompt";
    working.tickUntil(95 * minute + 300);
    ASSERT_EQ(working.delivered(), 2u);
    EXPECT_EQ(working.lastPrompt().level, RecoveryTriggerLevel::light);
}

TEST(AppStateDecisionTest, MeetingWithinFourteenMinutesTurnsALongBreakIntoAStretch)
{
    // Level 1 is marked spent, so the first prompt is the recommended 600 s walk at 90 min. A
    // meeting 14 minutes ahead turns it into a 120 s stretch with meeting wording, while 15
    // minutes ahead leaves the walk.
    for (int minutesAhead : { 14, 15 }) {
        SCOPED_TRACE(minutesAhead);
        WorkingRig working;
        AppState& state = working.state();
        working.rig.calendar->context = CalendarContext { minutesAhead, QStringLiteral("Design review") };
        state.recoveryService().triggeredLevels = { 1 };
        working.tickUntil(90 * minute);
        ASSERT_EQ(working.delivered(), 1u);
        const RecoveryPrompt& prompt = working.lastPrompt();
        EXPECT_EQ(prompt.level, RecoveryTriggerLevel::recommended);
        if (minutesAhead == 14) {
            EXPECT_EQ(prompt.title, "Quick reset before your meeting");
            EXPECT_EQ(prompt.message, "You have 14 minutes until \"Design review\". Take a brief stretch instead.");
            EXPECT_EQ(prompt.recoveryType, RecoveryType::stretch);
            EXPECT_EQ(prompt.duration, 120);
        } else {
            EXPECT_EQ(prompt.recoveryType, RecoveryType::walk);
            EXPECT_EQ(prompt.duration, 600);
        }
        // The calendar is asked with 30, the same 30-minute look-ahead that the source queries
        // span in the asynchronous tests.
        EXPECT_EQ(working.rig.calendar->questions.back(), 30);
    }
}

// The real calendar service over a source that answers on the next turn of the event loop, as the
// calendar files' worker does; the loop turns after every tick.
struct AsyncCalendarRig {
    // A 1800 s event starting at the given offset from cycleStart.
    CalendarEvent meetingAt(double seconds) const
    {
        return { QStringLiteral("Design review"), working.cycleStart + seconds, working.cycleStart + seconds + 1800,
            false };
    }
    const std::vector<RecoveryPrompt> prompts() const
    {
        std::vector<RecoveryPrompt> prompts;
        for (const auto& presented : working.rig.presenter.presented)
            prompts.push_back(presented.prompt);
        return prompts;
    }

    // Declared first: AppState, and the calendar service in it, go before the source.
    FakeCalendarEventSource source;
    // prepare makes the fake source answer on a later event-loop turn and installs the real
    // CalendarService on the rig's clock before start; the final true turns the loop after every
    // tick. The lambda reaches source through this, which works because source is constructed
    // first.
    WorkingRig working { AppStateRig::defaultStart(),
        [this](AppStateRig& rig) {
            source.answerEventsQueued = true;
            rig.useCalendarService(std::make_unique<CalendarService>(source, rig.clock));
        },
        true };
};

TEST(AppStateDecisionTest, TheCalendarIsAskedOnEveryEvaluationAndItsSourceOncePerMinute)
{
    struct Case {
        const char* label;
        double cadence;
        double until;
        std::vector<double> questionsAt; // seconds after the first evaluation
    };
    // The source is asked at most once a minute, however often evaluations run. At a 45 s cadence
    // the ticks at 45 and 135 reuse the last answer, so queries fall at 0, 90 and 180. At a 61 s
    // cadence every tick asks.
    const Case cases[] = {
        { "every second", 1, 150, { 0, 60, 120 } },
        { "every 5 s", 5, 150, { 0, 60, 120 } },
        { "every 45 s", 45, 180, { 0, 90, 180 } },
        { "every 60 s", 60, 180, { 0, 60, 120, 180 } },
        { "every 61 s", 61, 183, { 0, 61, 122, 183 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AsyncCalendarRig calendar;
        // Evaluations that compose no prompt ask too, also while no session runs.
        calendar.working.rig.leave();
        // Ticks at the case's cadence until the clock reaches the until offset; with 1 s ticks and
        // until 150, the last query falls at 120.
        while (calendar.working.rig.clock.now() < calendar.working.cycleStart + c.until)
            calendar.working.tick(c.cadence);
        std::vector<double> questionsAt;
        for (const FakeCalendarEventSource::Query& query : calendar.source.queries) {
            questionsAt.push_back(query.from - calendar.working.cycleStart);
            EXPECT_EQ(query.to - query.from, 30 * minute);
        }
        EXPECT_EQ(questionsAt, c.questionsAt);
    }
}

TEST(AppStateDecisionTest, PromptsReadACalendarAnswerAtMostAMinuteOld)
{
    AsyncCalendarRig calendar;
    AppState& state = *calendar.working.rig.state;
    // The first prompt of the run is the 10-minute walk; a meeting starts 10 minutes after it is due.
    state.recoveryService().triggeredLevels = { 1 };
    calendar.source.storedEvents = { calendar.meetingAt(100 * minute) };
    // The prompt at 90 min reads the answer asked at 89:00, so a meeting at 100 min shows as 11
    // minutes away, not 10.
    calendar.working.tickUntil(90 * minute);
    ASSERT_EQ(calendar.prompts().size(), 1u);
    EXPECT_EQ(calendar.prompts()[0].title, "Quick reset before your meeting");
    // Asked at 89:00, on the evaluation a minute before the prompt.
    EXPECT_EQ(
        calendar.prompts()[0].message, "You have 11 minutes until \"Design review\". Take a brief stretch instead.");

    // A meeting put into the calendar later reaches the next prompt once the cached answer has expired.
    state.snoozePrompt();
    // Resetting the snoozes and marking light spent makes the next prompt the recommended one
    // again. It is due 300 s after the snooze at 90:00, at 95:00.
    state.recoveryService().snoozeCount = 0;
    state.recoveryService().triggeredLevels = { 1 };
    calendar.source.storedEvents = { calendar.meetingAt(103 * minute) };
    // The one-second tick shifts later evaluations onto :01. The last one before 95:00 asks at
    // 94:01, when a meeting at 103:00 is 8 min 59 s away, shown as 8 minutes.
    calendar.working.tick(1);
    calendar.working.tickUntil(95 * minute);
    ASSERT_EQ(calendar.prompts().size(), 2u);
    EXPECT_EQ(calendar.prompts()[1].recoveryType, RecoveryType::stretch);
    // Asked at 94:01, a minute before the prompt.
    EXPECT_EQ(
        calendar.prompts()[1].message, "You have 8 minutes until \"Design review\". Take a brief stretch instead.");
    EXPECT_EQ(calendar.source.queries.back().from, calendar.working.cycleStart + 94 * minute + 1);
}

TEST(AppStateDecisionTest, ReturnGraceHoldsTheDueLevelUntilItEnds)
{
    WorkingRig working;
    AppState& state = working.state();
    working.tickUntil(40 * minute);
    // A short lock: the anchor moves by the rest, and nine quiet minutes begin.
    working.rig.monitor->pendingRest = 60;
    working.rig.tick(0);
    // returned is the moment the 60 s rest was picked up, at 40 min; the grace runs 540 s from
    // there, to 49 min.
    const Date returned = working.rig.clock.now();
    ASSERT_EQ(state.postReturnModalGraceUntil(), returned + 540);

    LogCapture log("com.sorvane.app.Session");
    working.tickUntil(46 * minute); // light is due from 46 min on (45 after the shift)
    // Ticking to one second before the grace ends passes light's due time while it is held. At
    // least two evaluations log a skip, and level 1 stays unspent for later.
    working.rig.tick(returned + 539 - working.rig.clock.now());
    EXPECT_EQ(working.delivered(), 0u);
    EXPECT_FALSE(state.recoveryService().triggeredLevels.contains(1)) << "held, not spent";
    const QStringList skipped = log.messages().filter(QStringLiteral("Trigger skipped reason=post_return_grace"));
    EXPECT_GE(skipped.size(), 2);

    working.rig.tick(1); // 540 s after the return
    ASSERT_EQ(working.delivered(), 1u);
    EXPECT_EQ(working.lastPrompt().level, RecoveryTriggerLevel::light);
}

TEST(AppStateDecisionTest, NoPromptIsComposedWhileTheGateIsShut)
{
    struct Case {
        const char* label;
        std::function<void(AppStateRig&)> shut;
    };
    // Each case shuts the gate a different way before the 45 min mark, when balanced light is due;
    // none may deliver a prompt or spend a level.
    const Case cases[] = {
        { "a prompt is open", [](AppStateRig& rig) { rig.state->recoveryService().activePrompt = RecoveryPrompt {}; } },
        { "a break runs",
            [](AppStateRig& rig) {
                rig.state->recoveryService().activeRecovery
                    = ActiveRecoverySession { RecoveryType::walk, 1e9, 1e9, std::nullopt };
            } },
        { "resolved 299 s ago",
            [](AppStateRig& rig) {
                // Stamps a resolution 299 s before the 45 min mark, so when light becomes due the
                // 300 s spacing is one second short.
                rig.state->recoveryService().lastPromptResolvedAt = rig.clock.now() + 45 * minute - 299;
            } },
        { "the user is away", [](AppStateRig& rig) { rig.leave(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WorkingRig working;
        c.shut(working.rig);
        working.tickUntil(45 * minute);
        EXPECT_EQ(working.delivered(), 0u);
        EXPECT_TRUE(working.state().recoveryService().triggeredLevels.isEmpty());
    }
}

TEST(AppStateDecisionTest, RecoveryScoreDecaysOnlyUnderActiveOverload)
{
    WorkingRig working;
    AppState& state = working.state();
    // A furious pace late in a long day drives the score over 80.
    working.rig.monitor->current.keyboardEventsPerMinute = 400;
    working.rig.monitor->current.mouseEventsPerMinute = 200;
    // With all four levels spent no prompt interrupts the run, while heavy input for 150 min
    // pushes the load over 80. After that each active second costs one score point, never going
    // below 35.
    state.recoveryService().triggeredLevels = { 1, 2, 3, 4 };
    working.tickUntil(150 * minute);
    ASSERT_GT(state.cognitiveLoad().score, 80);
    const int before = state.recoveryScore();
    EXPECT_LT(before, 100);
    working.rig.tick(1);
    EXPECT_EQ(state.recoveryScore(), std::max(35, before - 1));

    // Not in an active session: no decay.
    working.rig.leave();
    // Ticks second by second, at most 120 times, until leaving ends the active session; from then
    // on a further second leaves the score unchanged.
    for (int i = 0; i < 120 && state.sessionState() == FocusSessionState::active; ++i)
        working.rig.tick(1);
    ASSERT_NE(state.sessionState(), FocusSessionState::active);
    const int idleScore = state.recoveryScore();
    working.rig.tick(1);
    EXPECT_EQ(state.recoveryScore(), idleScore);
}

TEST(AppStateDecisionTest, DashboardAndRecommendedActionFollowTheSession)
{
    // A 23:00 start with the coach personality gets the late-evening action line, and the
    // dashboard shows neither its idle title nor the inactive moment.
    WorkingRig working(AppStateRig::at(2026, 3, 9, 23, 0));
    AppState& state = working.state();
    state.setPersonality(MessagePersonality::coach);
    working.rig.tick(1);
    EXPECT_EQ(state.recommendedAction(), "It's late \u2014 start closing the loop for tonight.");
    EXPECT_NE(state.dashboardTitle(), "Ready when you are.");
    EXPECT_NE(state.dashboardMoment(), DashboardMoment::inactive);
}
