/*
 * Drives AppState through a test rig with a manual clock, a fake activity monitor, a fake timer, a
 * presenter and a test store, and checks what each tick does. Each test builds its own rig, sets
 * fields of the monitor's current snapshot, advances the clock through rig.tick(seconds) and reads
 * back state, stored rows and timer schedules. The cases cover rest and idle credit around the 900
 * s threshold, the cadence rule and its timer rebuilds, how ticks are queued and kept from
 * nesting, day rollover, the break countdown, monitoring pause and resume, and the rolling count
 * of meaningful app switches.
 */
#include "model/UserDefaults.h"
#include "persistence/ModelContext.h"
#include "persistence/StatisticsService.h"
#include "persistence/StoredDailySummary.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredRecoverySession.h"
#include "services/MonitoringPausePersistence.h"
#include "support/AppPrinters.h"
#include "support/AppStateRig.h"
#include "support/DatePrinter.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using Cadence = AppState::TickCadence;

// Gives a readable cadence name, used only in failure messages; the final return covers a value
// outside the four enumerators.
const char* nameOf(Cadence cadence)
{
    switch (cadence) {
    case Cadence::fast:
        return "fast";
    case Cadence::normal:
        return "normal";
    case Cadence::idle:
        return "idle";
    case Cadence::dormant:
        return "dormant";
    }
    return "?";
}

std::vector<std::shared_ptr<StoredFocusSession>> storedSessions(AppStateRig& rig)
{
    auto rows = rig.store.context().fetch<StoredFocusSession>();
    // A failed fetch is recorded as a non-fatal failure and yields an empty list, so the callers'
    // size checks fail instead of dereferencing nothing.
    EXPECT_TRUE(rows);
    return rows ? *rows : std::vector<std::shared_ptr<StoredFocusSession>> {};
}

// A running session with its cycle started `cycleSeconds` ago.
void runSession(AppStateRig& rig, double cycleSeconds)
{
    rig.start();
    rig.work();
    rig.tick();
    // An ASSERT inside a void helper only returns from the helper; the calling test keeps running
    // with the failure recorded.
    ASSERT_EQ(rig.state->sessionState(), FocusSessionState::active);
    // The tick above already moved the clock one second, so this brings the time since start to
    // exactly cycleSeconds, e.g. 1 + 1199 = 1200 in RestTable.
    rig.tick(cycleSeconds - 1);
}

}

// A finished rest (sleep or lock): up to 899 s only moves the focus anchor, 900 s and more ends the
// session and restarts the cycle; either way the return grace begins and the summary is written.
TEST(AppStateTickTest, RestTable)
{
    struct Case {
        double rest;
        bool endsSession;
    };
    // Zero and negative rests are both ignored; 899 and 900 sit on either side of the threshold
    // that ends a session.
    for (const Case c : { Case { 0, false }, Case { -5, false }, Case { 899, false }, Case { 900, true } }) {
        SCOPED_TRACE(c.rest);
        AppStateRig rig;
        runSession(rig, 1200);
        AppState& state = rig.state.operator*();
        const std::optional<Date> anchorBefore = state.recoveryService().focusAnchorAt;
        const Date lastBreakBefore = state.recoveryService().lastBreakAt;
        // A marked trigger level shows whether the rest cleared it: a long rest must empty the
        // set, a short one must leave it as is.
        state.recoveryService().triggeredLevels = { 1 };

        // The rest is handed to the monitor and taken by the next tick's sample.
        rig.monitor->pendingRest = c.rest;
        rig.tick();
        EXPECT_FALSE(rig.monitor->pendingRest); // consumed, also when ignored

        const Date now = rig.clock.now();
        // A non-positive rest is dropped before any effect, so neither the grace nor the anchor
        // may change.
        if (c.rest <= 0) {
            EXPECT_FALSE(state.postReturnModalGraceUntil());
            EXPECT_EQ(state.recoveryService().focusAnchorAt, anchorBefore);
            continue;
        }
        // The return grace runs 540 s from the tick that took the rest, in both the short and the
        // long case.
        EXPECT_EQ(state.postReturnModalGraceUntil(), now + 540);
        const auto sessions = storedSessions(rig);
        ASSERT_FALSE(sessions.empty());
        if (c.endsSession) {
            // The user is back at work, so a new session may start in the same tick.
            EXPECT_EQ(sessions[0]->endedAt, now);
            EXPECT_EQ(state.recoveryService().lastBreakAt, now);
            EXPECT_TRUE(state.recoveryService().triggeredLevels.isEmpty());
            // The passive focus credit also goes back to zero with the ended session.
            EXPECT_EQ(state.passiveFocusTracker().accumulatedPassiveSeconds, 0);
        } else {
            ASSERT_EQ(sessions.size(), 1u);
            EXPECT_FALSE(sessions[0]->endedAt);
            EXPECT_EQ(state.sessionState(), FocusSessionState::active);
            EXPECT_EQ(state.recoveryService().lastBreakAt, lastBreakBefore);
            ASSERT_TRUE(anchorBefore);
            // The anchor moves forward by the rest, but the min keeps a rest longer than the time
            // since the anchor from pushing it past now.
            EXPECT_EQ(state.recoveryService().focusAnchorAt, std::min(now, *anchorBefore + c.rest));
            EXPECT_EQ(state.recoveryService().triggeredLevels, QSet<int> { 1 });
        }
        // The summary was written with the new cycle.
        const TodaySummary summary = state.statisticsService().loadTodaySummary(rig.store.context());
        // Both fields come from the stored summary, so they prove it was saved in this tick with
        // the anchor left by the rest.
        EXPECT_EQ(summary.lastUpdatedAt, now);
        EXPECT_EQ(summary.focusAnchorAt, state.recoveryService().focusAnchorAt);
    }
}

// An away stretch without sleep or lock: 900 s idle and 900 s of cycle restart the cycle, and a
// continuing stretch is credited again every 900 s.
TEST(AppStateTickTest, IdleCreditAfterNineHundredSecondsAndAgainNineHundredLater)
{
    AppStateRig rig;
    AppState& state = rig.start();
    const Date start = rig.clock.now();
    // Starting the cycle here makes lastBreakAt equal start, so any later change of it marks a
    // credit.
    state.recoveryService().resetCycle(start);
    rig.leave();
    rig.monitor->current.lastActivityAt = start - 1; // idle one second longer than the cycle

    // Idle is already 900 s here, but the cycle is only 899 s old; both must reach 900 before a
    // credit.
    rig.tick(899);
    EXPECT_EQ(state.recoveryService().lastBreakAt, start) << "cycle only 899 s old";
    EXPECT_FALSE(state.postReturnModalGraceUntil());

    // Now the cycle is 900 s and idle 901 s, so the credit sets lastBreakAt to now and opens the
    // 540 s grace.
    rig.tick(1);
    EXPECT_EQ(state.recoveryService().lastBreakAt, rig.clock.now());
    EXPECT_EQ(state.postReturnModalGraceUntil(), rig.clock.now() + 540);
    const Date credited = rig.clock.now();

    // The credit restarted the cycle, so the same unchanged lastActivityAt needs another full 900
    // s of cycle before the next credit at credited + 900.
    rig.tick(899);
    EXPECT_EQ(state.recoveryService().lastBreakAt, credited);
    rig.tick(1);
    EXPECT_EQ(state.recoveryService().lastBreakAt, credited + 900);
}

TEST(AppStateTickTest, IdleCreditNeedsLongIdleAndNoPresence)
{
    struct Case {
        const char* name;
        double idle;
        bool passivelyPresent;
        bool recentInput;
        bool paused;
        bool credited;
    };
    const Case cases[] = {
        { "899 s idle", 899, false, false, false, false },
        { "1000 s idle", 1000, false, false, false, true },
        { "passively present", 1000, true, false, false, false },
        { "recent input", 1000, false, true, false, false },
        { "paused", 1000, false, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStateRig rig;
        AppState& state = rig.start();
        // A cycle 2000 s old never blocks the credit, so only idle length, presence, recent input
        // and pause decide each case.
        const Date cycleStart = rig.clock.now() - 2000;
        state.recoveryService().resetCycle(cycleStart);
        if (c.paused)
            state.pauseMonitoring(std::nullopt, false);
        rig.leave();
        rig.monitor->current.isPassivelyPresent = c.passivelyPresent;
        rig.monitor->current.hasRecentInput = c.recentInput;
        rig.monitor->current.lastActivityAt = rig.clock.now() - c.idle;
        // A zero-second tick evaluates the snapshot without moving the clock.
        rig.tick(0);
        // A credit is seen only as lastBreakAt moving off the cycle start.
        EXPECT_EQ(state.recoveryService().lastBreakAt != cycleStart, c.credited);
    }
}

// The cadence rule, first match wins; the timer is rebuilt only on a change of cadence.
TEST(AppStateTickTest, CadenceTableReschedulesOnlyOnChange)
{
    struct Case {
        const char* name;
        FocusSessionState session; // reached before the snapshot below is applied
        bool breakRuns;
        bool locked;
        bool asleep;
        bool userActive;
        Cadence expected;
    };
    const Case cases[] = {
        { "active session", FocusSessionState::active, false, false, false, true, Cadence::fast },
        { "break while locked", FocusSessionState::inactive, true, true, false, false, Cadence::fast },
        { "warming up while locked", FocusSessionState::warmingUp, false, true, false, false, Cadence::normal },
        { "inactive, locked", FocusSessionState::inactive, false, true, false, false, Cadence::dormant },
        { "inactive, asleep", FocusSessionState::inactive, false, false, true, false, Cadence::dormant },
        { "inactive, user active", FocusSessionState::inactive, false, false, false, true, Cadence::normal },
        { "inactive, user away", FocusSessionState::inactive, false, false, false, false, Cadence::idle },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStateRig rig;
        AppState& state = rig.start();
        if (c.session != FocusSessionState::inactive) {
            rig.work();
            // With no work-app foreground time the tick stops at warming up instead of going
            // active.
            if (c.session == FocusSessionState::warmingUp)
                rig.monitor->current.workAppForegroundDuration = 0;
            rig.tick();
            ASSERT_EQ(state.sessionState(), c.session);
        }
        if (c.breakRuns)
            state.recoveryService().startRecovery(RecoveryType::walk, 0, true);
        // A copy, so the locked, asleep and active overrides reach updateTickCadence without
        // changing the monitor's own snapshot.
        ActivitySnapshot snapshot = rig.monitor->current;
        snapshot.isScreenLocked = c.locked;
        snapshot.isSystemSleeping = c.asleep;
        snapshot.isUserActive = c.userActive;

        // The rig starts at the fast cadence, so a case expecting fast adds no schedule, and any
        // other case adds exactly one.
        const auto before = rig.timer->schedules.size();
        state.updateTickCadence(snapshot);
        EXPECT_EQ(state.tickCadence(), c.expected) << nameOf(state.tickCadence());
        const auto after = rig.timer->schedules.size();
        ASSERT_LE(after, before + 1);
        if (after == before + 1) {
            EXPECT_EQ(rig.timer->schedules.back().interval, AppState::interval(c.expected));
            // The timer is given a tolerance of 15 % of the chosen interval.
            EXPECT_DOUBLE_EQ(rig.timer->schedules.back().tolerance, 0.15 * AppState::interval(c.expected));
        }
        // The same choice again leaves the timer alone.
        state.updateTickCadence(snapshot);
        EXPECT_EQ(rig.timer->schedules.size(), after);
    }
}

TEST(AppStateTickTest, TimerRebuildsFollowTheCadenceOverAnIdleMorning)
{
    AppStateRig rig;
    AppState& state = rig.start();
    // Start schedules the timer once, at the fast cadence.
    ASSERT_EQ(rig.timer->schedules.size(), 1u); // fast at start
    rig.leave();
    // The first tick after leaving finds the session inactive and the user away, which rebuilds
    // the timer at idle.
    rig.tick(); // inactive, away: idle
    rig.tick(15);
    rig.tick(15);
    // Two further ticks at the same cadence add no schedule, so only the change counted.
    EXPECT_EQ(rig.timer->schedules.size(), 2u);
    EXPECT_EQ(state.tickCadence(), Cadence::idle);
    rig.monitor->current.isScreenLocked = true;
    // Locking the screen moves the cadence to dormant and adds the third schedule.
    rig.tick(15);
    rig.tick(60);
    EXPECT_EQ(state.tickCadence(), Cadence::dormant);
    EXPECT_EQ(rig.timer->schedules.size(), 3u);
    rig.monitor->current.isScreenLocked = false;
    rig.work();
    // Back at a work app the session goes active, giving fast again and the fourth schedule.
    rig.tick(60);
    EXPECT_EQ(state.tickCadence(), Cadence::fast);
    EXPECT_EQ(rig.timer->schedules.size(), 4u);
    std::vector<double> intervals;
    for (const auto& schedule : rig.timer->schedules)
        intervals.push_back(schedule.interval);
    // The intervals in schedule order: fast 1 s, idle 15 s, dormant 60 s, fast 1 s.
    EXPECT_EQ(intervals, (std::vector<double> { 1, 15, 60, 1 }));
}

TEST(AppStateTickTest, TimerFiringQueuesOneTick)
{
    AppStateRig rig;
    rig.start();
    const int samples = rig.monitor->sampleCount;
    // Firing the timer posts the tick as a Qt event instead of running it, so no sample is taken
    // yet.
    rig.timer->fire();
    EXPECT_EQ(rig.monitor->sampleCount, samples) << "the firing only queues the tick";
    // Delivering the posted events runs exactly the one queued tick.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(rig.monitor->sampleCount, samples + 1);

    // The monitor's own request runs a tick at once.
    rig.monitor->onNeedsEvaluation();
    EXPECT_EQ(rig.monitor->sampleCount, samples + 2);
}

TEST(AppStateTickTest, NestedTickRequestsAreDropped)
{
    AppStateRig rig;
    rig.start();
    int nested = 0;
    // The sample callback runs inside a tick; on the first sample it asks for another tick, which
    // would call the callback again if it ran.
    rig.monitor->onSample = [&](ActivitySnapshot&) {
        if (nested++ == 0)
            rig.state->tick();
    };
    rig.state->tick();
    // Only one sample was taken, so the nested request was dropped rather than queued.
    EXPECT_EQ(nested, 1);
}

// The first tick after midnight reloads the day before the session is updated: a session that ends in
// that tick is counted into the new day, which starts from its own (empty) summary.
TEST(AppStateTickTest, DayRolloverReloadsTodayBeforeTheSessionUpdate)
{
    AppStateRig rig(AppStateRig::at(2026, 3, 9, 23, 50, 0));
    // The store is opened before the rig starts so that a summary can be seeded for the same day.
    rig.store.open();
    {
        PersistenceService persistence(rig.clock);
        ManualClock earlier(AppStateRig::at(2026, 3, 9, 23, 0, 0));
        // A second service on a clock at 23:00 writes the seeded summary with that day's stamp, so
        // start loads 3600 s of focus and two breaks for Monday.
        StatisticsService(persistence, earlier)
            .saveTodaySummary(rig.store.context(), 3600, 2, 90, std::nullopt, std::nullopt);
    }
    AppState& state = rig.start();
    ASSERT_EQ(state.dailyFocusTime(), 3600);
    const QString monday = *state.loadedDayKey();
    rig.work();
    rig.tick(); // 23:50:01, active
    // Active from 23:50:01, the session reaches 569 s at 23:59:30.
    rig.tick(569); // 23:59:30
    ASSERT_EQ(state.currentSessionDuration(), 569);

    // The screen locks: the session goes idle with its duration frozen.
    rig.leave();
    rig.monitor->current.isScreenLocked = true;
    rig.tick(1); // frozen at 570 s
    rig.tick(28); // 23:59:59
    ASSERT_EQ(state.sessionState(), FocusSessionState::idle);
    EXPECT_EQ(state.loadedDayKey(), monday);
    EXPECT_EQ(state.breaksTaken(), 2);

    // Unlocked after midnight with no work app in front: the session ends in the first tick of Tuesday.
    rig.monitor->current.isScreenLocked = false;
    rig.monitor->current.foregroundBundleID.reset();
    // This tick lands on 00:00:00 of the next day; the reload comes first, so the session ending
    // here is added to the empty new summary.
    rig.tick(1);
    EXPECT_EQ(state.loadedDayKey(), StatisticsService::dayKey(rig.clock.now()));
    EXPECT_NE(state.loadedDayKey(), monday);
    EXPECT_EQ(state.sessionState(), FocusSessionState::inactive);
    EXPECT_EQ(state.breaksTaken(), 0);
    // Only the session's 570 s count for the new day, which began at zero.
    EXPECT_EQ(state.dailyFocusTime(), 570) << "Monday's 3600 s stay with Monday";
}

TEST(AppStateTickTest, BreakCountdownLowersOneSecondPerTickAndCompletesAtZero)
{
    AppStateRig rig;
    AppState& state = rig.start();
    // A 2.5 s breathing break started on the recovery service; the sync makes AppState's
    // activeRecovery() show it.
    state.recoveryService().startRecovery(RecoveryType::breathe, 2.5, false);
    state.syncRecoveryState();

    rig.tick(7); // a late tick still counts one second
    ASSERT_TRUE(state.activeRecovery());
    // One second per tick whatever the clock moved: 2.5 - 1 = 1.5.
    EXPECT_EQ(state.activeRecovery()->remaining, 1.5);
    // The tooltip is refreshed by the evaluation, before the countdown of the same tick.
    EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("Breathe — 0:02"));
    EXPECT_EQ(state.menuBarPresentation().recoveryType(), RecoveryType::breathe);
    rig.tick();
    EXPECT_EQ(state.activeRecovery()->remaining, 0.5);
    const int dismissals = rig.presenter.dismissCount;
    // From 0.5 remaining this tick reaches zero, which completes the break, closes its window and
    // opens the reflection prompt.
    rig.tick();

    EXPECT_FALSE(state.activeRecovery());
    EXPECT_EQ(state.breaksTaken(), 1);
    EXPECT_EQ(rig.presenter.dismissCount, dismissals + 1);
    EXPECT_TRUE(state.showReflectionPrompt());
    EXPECT_EQ(state.lastCompletedRecoveryType(), RecoveryType::breathe);
    EXPECT_EQ(rig.menuBar.showWhenReadyCount, 1);
    // The completion asks the application for the regular activation policy exactly once.
    EXPECT_EQ(rig.application.policies, (std::vector<ActivationPolicy> { ActivationPolicy::regular }));
    EXPECT_EQ(state.metricsService().cached()->recoveriesCompleted, 1);

    // The break is recorded at its end.
    auto rows = rig.store.context().fetch<StoredRecoverySession>();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    const StoredRecoverySession& row = *rows->front();
    EXPECT_EQ(row.typeRawValue, QStringLiteral("breathe"));
    // Start and end stamps both equal the completion time, though the break lasted three ticks.
    EXPECT_EQ(row.startedAt, rig.clock.now());
    EXPECT_EQ(row.endedAt, rig.clock.now());
    EXPECT_EQ(row.plannedDurationSeconds, 2.5);
    EXPECT_EQ(row.completedDurationSeconds, 2.5);
    EXPECT_TRUE(row.wasCompleted);
}

TEST(AppStateTickTest, ThirtyMinutePauseFreezesGoesDormantAndResumes)
{
    AppStateRig rig;
    AppState& state = rig.start();
    rig.work();
    rig.tick();
    rig.tick(600);
    ASSERT_EQ(state.currentSessionDuration(), 600);

    // A thirty-minute pause: 1800 s from now.
    const Date until = rig.clock.now() + 1800;
    // False keeps the session, which goes paused instead of ending.
    state.pauseMonitoring(until, false);
    EXPECT_TRUE(state.isMonitoringPaused());
    EXPECT_EQ(state.monitoringPausedUntil(), until);
    EXPECT_EQ(state.sessionState(), FocusSessionState::paused);
    EXPECT_EQ(state.tickCadence(), Cadence::dormant);
    // Dormant means a 60 s timer interval while paused.
    EXPECT_EQ(rig.timer->schedules.back().interval, 60);
    EXPECT_EQ(MonitoringPausePersistence::load(), (MonitoringPausePersistence::State { true, until }));
    EXPECT_EQ(state.menuBarPresentation().tooltip(), QStringLiteral("Sorvane — monitoring paused"));

    // Twenty-nine minute ticks bring the clock to 1740 s, still short of the pause end.
    for (int minute = 1; minute < 30; ++minute)
        rig.tick(60);
    EXPECT_TRUE(state.isMonitoringPaused());
    EXPECT_EQ(state.currentSessionDuration(), 600) << "frozen while paused";
    EXPECT_EQ(state.dashboardTitle(), QStringLiteral("Monitoring paused."));
    EXPECT_EQ(
        state.dashboardSubtitle(), QStringLiteral("Resume when you're back — your session stays frozen until then."));
    EXPECT_EQ(state.dashboardMoment(), DashboardMoment::idle);

    rig.tick(60); // now == until: resumed in this tick, which then runs unpaused
    EXPECT_FALSE(state.isMonitoringPaused());
    EXPECT_FALSE(state.monitoringPausedUntil());
    EXPECT_EQ(state.sessionState(), FocusSessionState::active);
    EXPECT_EQ(state.tickCadence(), Cadence::fast);
    EXPECT_FALSE(MonitoringPausePersistence::load().isActive);
    rig.tick();
    // The duration resumes from the frozen 600 s, one second per tick.
    EXPECT_EQ(state.currentSessionDuration(), 601);
}

TEST(AppStateTickTest, PauseThatEndsTheSessionRecordsItAndRestartsTheCycle)
{
    AppStateRig rig;
    AppState& state = rig.start();
    rig.work();
    rig.tick();
    rig.tick(300);
    // A marked level shows the pause clearing it along with the session.
    state.recoveryService().triggeredLevels = { 1 };
    // True ends the session: its 300 s go into the daily total, the row is closed and the cycle
    // restarts at now.
    state.pauseMonitoring(std::nullopt, true);
    EXPECT_EQ(state.sessionState(), FocusSessionState::inactive);
    EXPECT_EQ(state.dailyFocusTime(), 300);
    EXPECT_TRUE(state.recoveryService().triggeredLevels.isEmpty());
    EXPECT_EQ(state.recoveryService().lastBreakAt, rig.clock.now());
    const auto sessions = storedSessions(rig);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]->endedAt, rig.clock.now());

    // Resuming does not bring the ended session back; it stays inactive until work is seen again.
    state.resumeMonitoring();
    EXPECT_EQ(state.sessionState(), FocusSessionState::inactive);
}

TEST(AppStateTickTest, PauseWithAPromptOpenDismissesItOnceAndClosesTheWindow)
{
    AppStateRig rig;
    AppState& state = rig.start();
    // A prompt set directly on the recovery service, then mirrored into AppState by the sync.
    state.recoveryService().activePrompt = RecoveryPrompt { QUuid::createUuid(), RecoveryTriggerLevel::recommended,
        QStringLiteral("Walk"), QStringLiteral("Go"), RecoveryType::walk, 600, {}, std::nullopt };
    state.syncRecoveryState();
    // Pausing counts the open prompt as one snooze and one dismissal and closes its window once.
    state.pauseMonitoring(std::nullopt, false);
    EXPECT_FALSE(state.activePrompt());
    EXPECT_EQ(state.recoveryService().snoozeCount, 1);
    EXPECT_EQ(state.metricsService().cached()->promptsDismissed, 1);
    EXPECT_EQ(rig.presenter.dismissCount, 1);
}

TEST(AppStateTickTest, PauseWhileABreakRunsStopsItsCountdown)
{
    AppStateRig rig;
    AppState& state = rig.start();
    state.recoveryService().startRecovery(RecoveryType::walk, 0, true);
    state.syncRecoveryState();
    // One tick counts the break down by a second, to the 599 checked below.
    rig.tick();
    // Pausing closes the break window once, but the break itself stays.
    state.pauseMonitoring(std::nullopt, false);
    EXPECT_EQ(rig.presenter.dismissCount, 1);
    rig.tick(60);
    rig.tick(60);
    ASSERT_TRUE(state.activeRecovery());
    // The two minute ticks while paused left the remaining time where it was.
    EXPECT_EQ(state.activeRecovery()->remaining, 599);
    EXPECT_EQ(state.tickCadence(), Cadence::fast) << "a running break keeps the fast cadence";
}

TEST(AppStateTickTest, ResumeWhenNotPausedTouchesNothing)
{
    AppStateRig rig;
    AppState& state = rig.start();
    state.resumeMonitoring();
    // Resuming without a pause writes nothing, so the persisted pause key is never created.
    EXPECT_FALSE(UserDefaults::standard().contains(MonitoringPausePersistence::activeKey));
}

TEST(AppStateTickTest, MeaningfulSwitchesAreCountedAndTrimmedOnlyWhenOneIsAdded)
{
    AppStateRig rig;
    AppState& state = rig.start();
    const QString editor = QStringLiteral("com.microsoft.VSCode");
    const QString notes = QStringLiteral("org.example.Notes");
    // The first app is no switch and a repeat is no switch, so the four changes of app count as
    // four.
    for (const QString& app : { editor, editor, notes, editor, notes, editor })
        state.recordMeaningfulAppSwitch(app);
    state.recordMeaningfulAppSwitch(std::nullopt); // no application in front: nothing changes
    EXPECT_EQ(state.meaningfulAppSwitchCount(), 4);

    rig.clock.advance(7200);
    // The same app again is no switch, and old stamps are only trimmed when a switch is added.
    state.recordMeaningfulAppSwitch(editor);
    EXPECT_EQ(state.meaningfulAppSwitchCount(), 4) << "old entries stay until the next switch";
    // Two hours on, this switch drops all four older stamps and leaves only itself.
    state.recordMeaningfulAppSwitch(notes);
    EXPECT_EQ(state.meaningfulAppSwitchCount(), 1);
}
