/*
 * Checks what follows a delivered prompt and each way a prompt or a break ends. PromptRig starts
 * the rig and delivers a prompt by the steps the evaluation uses: mark its level spent, publish it
 * as active, report the delivery and sync. windowShows then has the fake presenter report the
 * window on screen. Tests act through AppState's calls or the fakes' callbacks (window success,
 * failure and close, the notification's take-break action). They then read cached metrics, rows
 * fetched from the store, and the counts kept by the fake presenter, notifications, sounds and
 * menu bar. Window-close hooks call back into AppState the way the real window reports, so each
 * outcome must be settled only once.
 */
#include "app/AppState.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredDailySummary.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"
#include "support/AppPrinters.h"
#include "support/AppStateRig.h"
#include "support/DatePrinter.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Each call gets a fresh id, so a later prompt can be told apart from an older window's prompt;
// the defaults are a 600 s walk.
RecoveryPrompt promptOf(RecoveryTriggerLevel level, RecoveryType type = RecoveryType::walk, double duration = 600)
{
    return RecoveryPrompt { QUuid::createUuid(), level, QStringLiteral("Time to move"),
        QStringLiteral("You've been at it a while."), type, duration, {}, std::nullopt };
}

// Counts stored rows of type T; a failed fetch fails the test and counts as 0.
template<typename T> size_t rowCount(AppStateRig& rig)
{
    auto rows = rig.store.context().fetch<T>();
    EXPECT_TRUE(rows);
    return rows ? rows->size() : 0;
}

// A started AppState with a prompt delivered the way the evaluation step delivers one.
struct PromptRig {
    // Starts the rig but never calls work or tick, so the only prompt is the one handed to
    // deliver.
    explicit PromptRig(RecoveryTriggerLevel level = RecoveryTriggerLevel::recommended)
    {
        rig.start();
        deliver(promptOf(level));
    }

    // Keeps the prompt so tests can close its window by id. The level is marked spent and the
    // prompt published before onPromptDelivered sees it.
    void deliver(const RecoveryPrompt& next)
    {
        prompt = next;
        state().recoveryService().triggeredLevels.insert(static_cast<int>(next.level));
        state().recoveryService().activePrompt = next;
        state().recoveryService().onPromptDelivered(next);
        state().syncRecoveryState(); // as the evaluation step does after delivering
    }
    // The window reports it is on screen.
    void windowShows()
    {
        // presenting is set first so the state sees a window up; with it false, the notification's
        // take-break action presents the prompt again.
        rig.presenter.presenting = true;
        rig.presenter.onSucceeded();
    }
    AppState& state() { return *rig.state; }
    const StoredMetrics& metrics() { return *state().metricsService().cached(); }

    AppStateRig rig;
    RecoveryPrompt prompt;
};

}

// What a delivered prompt sets off, by the notification-backup setting and the window's fate.
TEST(AppStateOutcomeTest, NotificationBackupAndAlertSoundByWindowOutcome)
{
    enum class Window { shows, fails, pending };
    // shows reports success, fails reports failure, and pending reports nothing. highPriority and
    // above are presented modal, lower levels as a banner. A failed window adds a notification
    // only when backup was off, so each failing case ends with one. The alert sound plays only
    // after a full-screen window shows with the sound switched on, at the configured sound and
    // volume.
    struct Case {
        const char* label;
        RecoveryTriggerLevel level;
        bool backup;
        bool alertSound;
        Window window;
        size_t notifications;
        size_t sounds;
        bool abandoned;
    };
    const Case cases[] = {
        { "backup on, banner shows", RecoveryTriggerLevel::recommended, true, true, Window::shows, 1, 0, false },
        { "backup on, banner fails: no second notification", RecoveryTriggerLevel::light, true, true, Window::fails, 1,
            0, true },
        { "backup off, banner fails: one notification", RecoveryTriggerLevel::recommended, false, true, Window::fails,
            1, 0, true },
        { "backup off, full screen shows with the sound", RecoveryTriggerLevel::highPriority, false, true,
            Window::shows, 0, 1, false },
        { "full screen shows, alert sound switched off", RecoveryTriggerLevel::immersive, false, false, Window::shows,
            0, 0, false },
        { "full screen not shown yet: nothing plays", RecoveryTriggerLevel::immersive, false, true, Window::pending, 0,
            0, false },
        { "backup on, full screen fails", RecoveryTriggerLevel::highPriority, true, true, Window::fails, 1, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AppStateRig rig;
        AppState& state = rig.start();
        state.setSystemNotificationBackup(c.backup);
        state.setCriticalAlertSoundEnabled(c.alertSound);
        LogCapture log("com.sorvane.app.Session");
        const RecoveryPrompt prompt = promptOf(c.level);
        state.recoveryService().triggeredLevels.insert(static_cast<int>(c.level));
        state.recoveryService().activePrompt = prompt;
        state.recoveryService().onPromptDelivered(prompt);
        state.syncRecoveryState();

        ASSERT_EQ(rig.presenter.presented.size(), 1u);
        const bool fullScreen = c.level >= RecoveryTriggerLevel::highPriority;
        EXPECT_EQ(rig.presenter.presented[0].presentation.style,
            fullScreen ? InterruptPresentationStyle::modal : InterruptPresentationStyle::banner);
        // Checked before the window reports, so the backup is sent at delivery whatever the window
        // later does.
        EXPECT_EQ(rig.notifications.delivered.size(), c.backup ? 1u : 0u) << "the backup goes out at once";
        EXPECT_EQ(state.metricsService().cached()->promptsDelivered, 1);
        if (c.window == Window::shows)
            rig.presenter.onSucceeded();
        else if (c.window == Window::fails)
            rig.presenter.onFailed();

        EXPECT_EQ(rig.notifications.delivered.size(), c.notifications);
        EXPECT_EQ(rig.sounds.played.size(), c.sounds);
        if (c.sounds) {
            EXPECT_EQ(rig.sounds.played[0].sound, state.criticalAlertSound());
            EXPECT_EQ(rig.sounds.played[0].volume, state.criticalAlertVolume());
        }
        // A failed window abandons the prompt: it is no longer active, yet its level stays spent.
        EXPECT_EQ(!state.activePrompt().has_value(), c.abandoned);
        EXPECT_TRUE(state.recoveryService().triggeredLevels.contains(static_cast<int>(c.level)));
        if (c.abandoned) {
            EXPECT_TRUE(log.contains(
                QtInfoMsg, QStringLiteral("Interrupt outcome=failed level=%1").arg(static_cast<int>(c.level))));
            // After a failure the app goes to the regular activation policy, and the resolution
            // stamp stays unset, before the reference date.
            ASSERT_FALSE(rig.application.policies.empty());
            EXPECT_EQ(rig.application.policies.back(), ActivationPolicy::regular);
            EXPECT_LT(state.recoveryService().lastPromptResolvedAt, Date::fromReference(0)) << "no resolution stamp";
        }
        if (c.window == Window::shows) {
            EXPECT_TRUE(log.contains(
                QtInfoMsg, QStringLiteral("Interrupt outcome=visible level=%1").arg(static_cast<int>(c.level))));
        }
        // Every notification, backup or fallback, carries the delivered prompt's id.
        for (const RecoveryPrompt& sent : rig.notifications.delivered)
            EXPECT_EQ(sent.id, prompt.id);
    }
}

// Each way a prompt ends, against the cycle, the counters, the rows, the notifications and the window.
TEST(AppStateOutcomeTest, OutcomesOfAnOpenPrompt)
{
    // resolutionStamped means lastPromptResolvedAt equals the moment of the action. removals
    // counts withdrawn notifications, and windowDismissals counts requests to the presenter to
    // close. notificationsHeld means notifications are held until a set time.
    struct Expected {
        int snoozeCount;
        bool breakRuns;
        bool resolutionStamped;
        qint64 accepted, snoozed, dismissed;
        size_t passedRows;
        int removals;
        int windowDismissals;
        bool notificationsHeld;
    };
    struct Case {
        const char* label;
        std::function<void(AppState&)> action;
        Expected expected;
    };
    // Snoozing and both dismissals raise the snooze count to 1 and stamp the resolution. Only the
    // dismissals write a passed-prompt row, and only the dashboard one asks the presenter to
    // close. Accepting starts the break, keeps the snooze count and counts an acceptance. Starting
    // another break type counts nothing, stamps nothing and withdraws no notification, but closes
    // the window.
    const Case cases[] = {
        { "later", [](AppState& s) { s.snoozePrompt(); }, { 1, false, true, 0, 1, 0, 0, 1, 1, true } },
        { "dismissed by the window", [](AppState& s) { s.dismissPrompt(); },
            { 1, false, true, 0, 0, 1, 1, 1, 0, false } },
        { "dismissed from the dashboard", [](AppState& s) { s.dismissPromptAndCloseInterrupt(); },
            { 1, false, true, 0, 0, 1, 1, 1, 1, false } },
        { "accepted", [](AppState& s) { s.acceptPrompt(); }, { 0, true, true, 1, 0, 0, 0, 1, 0, false } },
        { "a break of another type started", [](AppState& s) { s.startRecovery(RecoveryType::eyes); },
            { 0, true, false, 0, 0, 0, 0, 0, 1, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PromptRig p;
        p.windowShows();
        const Date now = p.rig.clock.now();
        c.action(p.state());

        const RecoveryService& cycle = p.state().recoveryService();
        EXPECT_FALSE(p.state().activePrompt());
        EXPECT_EQ(cycle.snoozeCount, c.expected.snoozeCount);
        EXPECT_EQ(p.state().activeRecovery().has_value(), c.expected.breakRuns);
        EXPECT_EQ(cycle.lastPromptResolvedAt == now, c.expected.resolutionStamped);
        EXPECT_EQ(p.metrics().promptsAccepted, c.expected.accepted);
        EXPECT_EQ(p.metrics().promptsSnoozed, c.expected.snoozed);
        EXPECT_EQ(p.metrics().promptsDismissed, c.expected.dismissed);
        EXPECT_EQ(rowCount<StoredPassedPrompt>(p.rig), c.expected.passedRows);
        EXPECT_EQ(p.rig.notifications.removeCount, c.expected.removals);
        EXPECT_EQ(p.rig.presenter.dismissCount, c.expected.windowDismissals);
        EXPECT_EQ(p.rig.notifications.snoozedUntil.has_value(), c.expected.notificationsHeld);
        if (c.expected.notificationsHeld) {
            // A snooze holds notifications for 900 s from the moment of the action.
            EXPECT_EQ(p.rig.notifications.snoozedUntil, now + 900);
        }
    }
}

TEST(AppStateOutcomeTest, PassedPromptRowCarriesTheLevel)
{
    PromptRig p(RecoveryTriggerLevel::highPriority);
    p.state().dismissPrompt();
    auto rows = p.rig.store.context().fetch<StoredPassedPrompt>();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    // highPriority is stored with raw value 3, and the row is stamped with the clock's time.
    EXPECT_EQ(rows->front()->levelRawValue, 3);
    EXPECT_EQ(rows->front()->occurredAt, p.rig.clock.now());

    // Without an open prompt a dismissal still counts, but records nothing.
    p.state().dismissPromptAndCloseInterrupt();
    EXPECT_EQ(rowCount<StoredPassedPrompt>(p.rig), 1u);
    EXPECT_EQ(p.metrics().promptsDismissed, 2);
}

TEST(AppStateOutcomeTest, LaterOrDismissalOnABannerIsSettledOnce)
{
    // The banner reports its closing the way the window controller does; whichever way it asks, the
    // prompt is settled exactly once.
    for (bool closesByIdentity : { true, false }) {
        SCOPED_TRACE(closesByIdentity ? "window names its prompt" : "window reads the published prompt");
        for (int outcome = 0; outcome < 2; ++outcome) {
            PromptRig p;
            p.windowShows();
            AppState& state = p.state();
            // The hook fires when the presenter closes the window. By identity it reports the id;
            // otherwise it dismisses only while a prompt is still published and no break runs.
            // Either way the second path must find the prompt settled: one snooze, one counter
            // raised, and a row only for the dismissal.
            p.rig.presenter.onWindowClosed = [&] {
                if (closesByIdentity)
                    state.interruptWindowDidClose(p.prompt.id);
                else if (!state.activeRecovery() && state.activePrompt())
                    state.dismissPrompt();
            };
            if (outcome == 0)
                state.snoozePrompt();
            else
                state.dismissPromptAndCloseInterrupt();
            EXPECT_EQ(state.recoveryService().snoozeCount, 1);
            EXPECT_EQ(p.metrics().promptsSnoozed + p.metrics().promptsDismissed, 1);
            EXPECT_EQ(rowCount<StoredPassedPrompt>(p.rig), outcome == 0 ? 0u : 1u);
        }
    }
}

TEST(AppStateOutcomeTest, ClosingTheWindowByHandSettlesWhatItHosted)
{
    PromptRig p;
    p.windowShows();
    AppState& state = p.state();
    p.rig.presenter.onWindowClosed = [&] { state.interruptWindowDidClose(p.prompt.id); };

    // Closed while the prompt is open: a dismissal.
    state.interruptWindowDidClose(p.prompt.id);
    EXPECT_EQ(p.metrics().promptsDismissed, 1);
    EXPECT_EQ(rowCount<StoredPassedPrompt>(p.rig), 1u);

    // Closed during the break accepted from it: the break ends early and is recorded.
    p.deliver(promptOf(RecoveryTriggerLevel::recommended));
    p.windowShows();
    state.acceptPrompt();
    p.rig.clock.advance(300);
    // remaining is set by hand to 300 of the 600 s walk, matching the 300 s the clock moved.
    // Closing now credits the break, stores one session row and asks for a reflection.
    state.recoveryService().activeRecovery->remaining = 300;
    state.interruptWindowDidClose(p.prompt.id);
    EXPECT_FALSE(state.activeRecovery());
    EXPECT_EQ(rowCount<StoredRecoverySession>(p.rig), 1u);
    EXPECT_EQ(state.breaksTaken(), 1) << "half a walk, 300 s, is credited";
    EXPECT_TRUE(state.showReflectionPrompt());

    // A late close of an old window leaves a break started from the menu alone.
    state.startRecovery(RecoveryType::breathe);
    state.interruptWindowDidClose(p.prompt.id);
    EXPECT_TRUE(state.activeRecovery());
}

TEST(AppStateOutcomeTest, StartingABreakWhileOneRunsEndsTheOldOneProperly)
{
    PromptRig p;
    p.windowShows();
    AppState& state = p.state();
    // The banner hosts the running break; closing it reports in as the real window does.
    p.rig.presenter.onWindowClosed = [&] {
        if (state.activeRecovery())
            state.interruptWindowDidClose(p.prompt.id);
    };
    state.acceptPrompt();
    p.rig.clock.advance(400);
    state.recoveryService().activeRecovery->remaining = 200; // 400 of 600 s walked: credited

    // Starting breathe ends the walk with a completed row of 400 s. It counts as a break taken and
    // becomes the last completed type, and breathe gets its full 120 s.
    state.startRecovery(RecoveryType::breathe);
    ASSERT_TRUE(state.activeRecovery());
    EXPECT_EQ(state.activeRecovery()->type, RecoveryType::breathe);
    EXPECT_EQ(state.activeRecovery()->remaining, 120) << "the new break runs in full";
    auto rows = p.rig.store.context().fetch<StoredRecoverySession>();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front()->typeRawValue, "walk");
    EXPECT_EQ(rows->front()->completedDurationSeconds, 400);
    EXPECT_TRUE(rows->front()->wasCompleted);
    EXPECT_EQ(state.breaksTaken(), 1);
    EXPECT_EQ(state.lastCompletedRecoveryType(), RecoveryType::walk);
}

TEST(AppStateOutcomeTest, EndingABreakRecordsItAndOnlyACreditedOneAsksForAReflection)
{
    struct Case {
        const char* label;
        double walked; // of a 600 s walk
        bool completedFully;
        bool credited;
    };
    // A full 600 s and 240 s are credited, 100 s is not. Credit brings a reflection prompt, one
    // completed recovery and one showWhenReady request, and resets passive seconds from 90 to 0;
    // without it they stay 90. Every ending writes one session row, closes the presenter once and
    // updates the day's single summary, whose score matches the live one.
    const Case cases[] = {
        { "countdown reached zero", 600, true, true },
        { "ended after 240 s", 240, false, true },
        { "ended after 100 s", 100, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PromptRig p;
        AppState& state = p.state();
        state.acceptPrompt();
        state.passiveFocusTracker().accumulatedPassiveSeconds = 90;
        p.rig.clock.advance(c.walked);
        // What is left of the 600 s walk after the clock moved by walked, e.g. 360 after 240.
        state.recoveryService().activeRecovery->remaining = 600 - c.walked;
        state.endRecovery(c.completedFully);

        EXPECT_EQ(rowCount<StoredRecoverySession>(p.rig), 1u);
        EXPECT_EQ(state.showReflectionPrompt(), c.credited);
        EXPECT_EQ(p.metrics().recoveriesCompleted, c.credited ? 1 : 0);
        EXPECT_EQ(p.rig.menuBar.showWhenReadyCount, c.credited ? 1 : 0);
        EXPECT_EQ(state.passiveFocusTracker().accumulatedPassiveSeconds, c.credited ? 0 : 90);
        EXPECT_EQ(p.rig.presenter.dismissCount, 1);
        // The day's summary carries the break once it is credited.
        auto summaries = p.rig.store.context().fetch<StoredDailySummary>();
        ASSERT_TRUE(summaries);
        ASSERT_EQ(summaries->size(), 1u);
        EXPECT_EQ(summaries->front()->breaksTaken, c.credited ? 1 : 0);
        EXPECT_EQ(summaries->front()->recoveryScore, state.recoveryScore());
    }
}

TEST(AppStateOutcomeTest, TheStatusItemFollowsABreakAsItStartsAndEnds)
{
    struct Case {
        const char* label;
        std::function<void(PromptRig&)> start;
        std::function<void(PromptRig&)> end;
    };
    const Case cases[] = {
        { "accepted prompt, countdown runs out", [](PromptRig& p) { p.state().acceptPrompt(); },
            [](PromptRig& p) {
                // With 1 s left, the next tick runs the countdown out.
                p.state().recoveryService().activeRecovery->remaining = 1;
                p.rig.tick();
            } },
        { "break from the menu, ended by hand", [](PromptRig& p) { p.state().startRecovery(RecoveryType::eyes); },
            [](PromptRig& p) { p.state().endRecovery(false); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PromptRig p;
        // Taken as a reference before the break starts, so the checks read the same presentation
        // object as it is updated.
        MenuBarPresentation& item = p.state().menuBarPresentation();
        c.start(p);
        ASSERT_TRUE(p.state().activeRecovery());
        EXPECT_EQ(item.recoveryType(), std::optional(p.state().activeRecovery()->type));
        EXPECT_EQ(item.tooltip(), p.state().menuBarTooltipState().text());

        c.end(p);
        ASSERT_FALSE(p.state().activeRecovery());
        EXPECT_EQ(item.recoveryType(), std::nullopt);
        EXPECT_EQ(item.tooltip(), p.state().menuBarTooltipState().text());
    }
}

TEST(AppStateOutcomeTest, ReflectionIsSavedOnceAndRefreshesCalibration)
{
    PromptRig p;
    AppState& state = p.state();
    state.acceptPrompt();
    state.endRecovery(true);
    ASSERT_EQ(state.lastCompletedRecoveryType(), RecoveryType::walk);

    // The first submit stores one row and clears both the prompt and the last completed type; the
    // second submit, with another outcome, stores nothing.
    state.submitReflection(ReflectionOutcome::better);
    EXPECT_FALSE(state.showReflectionPrompt());
    EXPECT_FALSE(state.lastCompletedRecoveryType());
    state.submitReflection(ReflectionOutcome::worse); // a double submit does nothing
    auto rows = p.rig.store.context().fetch<StoredReflection>();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front()->recoveryTypeRawValue, "walk");
    EXPECT_EQ(rows->front()->outcomeRawValue, "better");
}

TEST(AppStateOutcomeTest, TakeBreakFromTheNotification)
{
    {
        SCOPED_TRACE("prompt open, no window on screen: shown, then accepted");
        PromptRig p;
        EXPECT_EQ(p.rig.menuBar.closeCount, 1) << "an open popover never stays up under a prompt";
        // With no window on screen, the notification's take-break action presents the prompt
        // again, closes the popover a second time and accepts. Delivery count stays 1.
        p.rig.presenter.presenting = false;
        p.rig.notifications.onTakeBreak();
        EXPECT_EQ(p.rig.presenter.presented.size(), 2u);
        EXPECT_EQ(p.rig.menuBar.closeCount, 2);
        EXPECT_EQ(p.metrics().promptsDelivered, 1) << "showing it again is no new delivery";
        EXPECT_EQ(p.metrics().promptsAccepted, 1);
        EXPECT_TRUE(p.state().activeRecovery());
    }
    {
        SCOPED_TRACE("window already up: only accepted");
        PromptRig p;
        p.windowShows();
        // The window is already up, so the action only accepts: no new presentation, and the
        // popover is not closed again.
        p.rig.notifications.onTakeBreak();
        EXPECT_EQ(p.rig.presenter.presented.size(), 1u);
        EXPECT_EQ(p.rig.menuBar.closeCount, 1);
        EXPECT_TRUE(p.state().activeRecovery());
    }
    {
        SCOPED_TRACE("prompt already resolved: no break, but an acceptance counted");
        PromptRig p;
        p.state().snoozePrompt();
        // After the snooze no prompt is open, so no break starts, yet promptsAccepted still rises
        // to 1.
        p.rig.notifications.onTakeBreak();
        EXPECT_FALSE(p.state().activeRecovery());
        EXPECT_EQ(p.metrics().promptsAccepted, 1);
        EXPECT_EQ(p.rig.presenter.presented.size(), 1u);
    }
}

TEST(AppStateOutcomeTest, PausingWithAPromptOpenDismissesItAndClosesTheWindow)
{
    PromptRig p;
    p.windowShows();
    AppState& state = p.state();
    p.rig.presenter.onWindowClosed = [&] { state.interruptWindowDidClose(p.prompt.id); };
    // Pausing takes the window down, and the close is hooked back into the state. The prompt still
    // ends as exactly one dismissal, with one row and a snooze count of 1.
    state.pauseMonitoring(std::nullopt, false);
    EXPECT_FALSE(p.rig.presenter.presenting);
    EXPECT_EQ(p.metrics().promptsDismissed, 1);
    EXPECT_EQ(rowCount<StoredPassedPrompt>(p.rig), 1u);
    EXPECT_EQ(state.recoveryService().snoozeCount, 1);
}

TEST(AppStateOutcomeTest, SessionEndingInsideATickIsCountedOnceInTheSummary)
{
    AppStateRig rig;
    AppState& state = rig.start();
    rig.work();
    rig.tick(0);
    // tick(0) starts the session and tick(600) adds 600 s of focus. stopMonitoring ends it with no
    // tick after, and both the day's single summary and the live total must hold 600, not twice
    // that.
    rig.tick(600);
    ASSERT_EQ(state.sessionState(), FocusSessionState::active);
    state.stopMonitoring(); // the session ends before any tick publishes it as over
    auto summaries = rig.store.context().fetch<StoredDailySummary>();
    ASSERT_TRUE(summaries);
    ASSERT_EQ(summaries->size(), 1u);
    EXPECT_EQ(summaries->front()->focusSeconds, 600);
    EXPECT_EQ(state.dailyFocusTime(), 600);
}
