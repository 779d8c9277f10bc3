/*
 * Drives the focus session state machine through scripted ticks on a manual clock. The fixture
 * turns each Step into a snapshot and passes it to update with a work classification and a timing
 * profile, then checks the state and the duration the service reports. Activation and end
 * callbacks are collected in vectors, so tests can check when a session started and why and after
 * how long it ended. Cases cover warm-up, idle, locks, excursions into non-work apps, ending by
 * hand, and pause and resume by the user.
 */
#include "sensing/FocusSessionService.h"
#include "sensing/SessionEndReason.h"
#include "support/DatePrinter.h"
#include "support/DomainPrinters.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using State = FocusSessionState;

// The first two values are the warm-up length and the idle-pause threshold the service reports;
// the editor's 180 and 60 equal the defaults the first test checks.
const SessionTimings editorProfile { 180, 60, 600 };
const SessionTimings browserProfile { 300, 90, 600 };

// What the machine sees at one tick, and what it should have become after it.
struct Step {
    // Every field has a default, so a step names only what differs from an active user in a
    // deep-work app with no stretch and an unlocked screen.
    double at; // seconds since the script began
    const char* app { "com.apple.dt.Xcode" };
    std::optional<AppCategory> work { AppCategory::deepWork }; // the classification; none = not work
    bool user { true }; // isUserActive
    double idleFor { 0 }; // seconds since the last activity
    std::optional<double> stretch {}; // workAppForegroundDuration
    bool locked { false };
    SessionTimings profile { editorProfile };
    // Expected after the step.
    State state { State::inactive };
    double duration { 0 };
};

struct Ended {
    double duration;
    bool wasActive;
    SessionEndReason reason;
};

class FocusSessionScript : public testing::Test {
protected:
    FocusSessionScript()
    {
        // Stores both the snapshot and the clock time of each activation, so tests can check what
        // started a session and when.
        service.setOnSessionActivated([this](const ActivitySnapshot& snapshot) {
            activations.push_back(snapshot);
            activatedAt.push_back(clock.now());
        });
        service.setOnSessionEnded([this](double duration, bool wasActive, SessionEndReason reason) {
            ended.push_back({ duration, wasActive, reason });
        });
    }

    Date at(double seconds) const { return start + seconds; }

    ActivitySnapshot snapshotFor(const Step& step) const
    {
        ActivitySnapshot snapshot;
        // A locked step always reports one fixed identifier as frontmost, whatever app it names.
        snapshot.foregroundBundleID = QString::fromLatin1(step.locked ? "com.apple.loginwindow" : step.app);
        snapshot.isUserActive = step.user;
        snapshot.isScreenLocked = step.locked;
        // Input and activity share one time, idleFor seconds before the step's clock.
        snapshot.lastActivityAt = clock.now() - step.idleFor;
        snapshot.lastUserInputAt = snapshot.lastActivityAt;
        snapshot.workAppForegroundDuration = step.stretch;
        return snapshot;
    }

    // Runs the steps in order on the manual clock and checks state and duration after each.
    void play(std::initializer_list<Step> steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE("step at " + std::to_string(step.at) + " s");
            // The clock is set before update, so the service reads the step's time from it.
            clock.set(at(step.at));
            service.update(snapshotFor(step), step.work, step.profile);
            EXPECT_EQ(service.state(), step.state);
            EXPECT_DOUBLE_EQ(service.currentDuration(), step.duration);
        }
    }

    // A session that became active at `at(0)` in the editor.
    void startActive()
    {
        // A stretch of 200 already covers the editor's 180 s warm-up, so the first tick activates.
        play({ { .at = 0, .stretch = 200, .state = State::active } });
        ASSERT_EQ(activations.size(), 1u);
    }

    // Back to a fresh inactive machine at the script's start, for tables of short scripts.
    void restart()
    {
        // end has no effect on an inactive service, so restart works whether or not the previous
        // case ended; the vectors are cleared afterwards so that case's callbacks do not count.
        service.end(SessionEndReason::manual);
        ended.clear();
        activations.clear();
        activatedAt.clear();
        clock.set(start);
    }

    // Step times are offsets in seconds from this start.
    const Date start = Date::fromReference(800'000'000);
    ManualClock clock { start };
    FocusSessionService service { clock };
    std::vector<ActivitySnapshot> activations;
    std::vector<Date> activatedAt;
    std::vector<Ended> ended;
};

}

TEST_F(FocusSessionScript, StartsInactiveWithDefaultTimings)
{
    EXPECT_EQ(service.state(), State::inactive);
    EXPECT_EQ(service.currentDuration(), 0);
    EXPECT_FALSE(service.sessionStartedAt());
    EXPECT_FALSE(service.warmingUpStartedAt());
    EXPECT_EQ(service.currentWarmupDuration(), 180);
    EXPECT_EQ(service.currentIdlePauseThreshold(), 60);
    EXPECT_FALSE(service.pausedForSystemRest());
    EXPECT_FALSE(service.pausedForUser());
}

TEST_F(FocusSessionScript, ALongWorkStretchActivatesAtOnce)
{
    // The session starts at the tick itself, and no warm-up time is recorded because none took
    // place.
    play({ { .at = 0, .stretch = 200, .state = State::active } });
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].foregroundBundleID, "com.apple.dt.Xcode");
    EXPECT_EQ(service.sessionStartedAt(), at(0));
    EXPECT_FALSE(service.warmingUpStartedAt());
}

TEST_F(FocusSessionScript, BrowserWarmUpFinishesWhenTheStretchReachesItsLength)
{
    const char* browser = "com.apple.Safari";
    // Warm-up lasts until the stretch reaches the browser profile's 300 s; 299 at 179 is still
    // short.
    play({
        { .at = 0, .app = browser, .stretch = 120, .profile = browserProfile, .state = State::warmingUp },
        { .at = 100, .app = browser, .stretch = 220, .profile = browserProfile, .state = State::warmingUp },
        { .at = 179, .app = browser, .stretch = 299, .profile = browserProfile, .state = State::warmingUp },
    });
    EXPECT_EQ(service.currentWarmupDuration(), 300);
    EXPECT_EQ(service.currentIdlePauseThreshold(), 90);
    EXPECT_EQ(service.warmingUpStartedAt(), at(0));
    EXPECT_TRUE(activations.empty());

    // The stretch reaches exactly 300 and the session activates at that tick.
    play({ { .at = 180, .app = browser, .stretch = 300, .profile = browserProfile, .state = State::active } });
    EXPECT_EQ(activatedAt, std::vector<Date> { at(180) });
}

TEST_F(FocusSessionScript, BrowserToEditorActivatesAtOnce)
{
    play({
        { .at = 0, .app = "com.apple.Safari", .stretch = 120, .profile = browserProfile, .state = State::warmingUp },
        // The editor's shorter warm-up is already covered by the stretch.
        { .at = 70, .stretch = 190, .state = State::active },
    });
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].foregroundBundleID, "com.apple.dt.Xcode");
    // The activation snapshot is the tick that activated, and the idle threshold switches to the
    // editor's 60 s.
    EXPECT_EQ(activations[0].workAppForegroundDuration, 190);
    EXPECT_EQ(service.currentIdlePauseThreshold(), 60);
}

TEST_F(FocusSessionScript, WarmUpClockRunsWhileTheUserReads)
{
    // After the first tick no stretch is reported and the user is idle, yet the warm-up still
    // completes 180 s after it began.
    play({
        { .at = 0, .stretch = 10, .state = State::warmingUp },
        { .at = 60, .user = false, .idleFor = 50, .state = State::warmingUp },
        { .at = 179, .user = false, .idleFor = 169, .state = State::warmingUp },
        // No stretch reported: the warm-up length captured at its start decides.
        { .at = 180, .user = false, .idleFor = 170, .state = State::active },
    });
    EXPECT_EQ(activatedAt, std::vector<Date> { at(180) });
}

TEST_F(FocusSessionScript, WarmUpKeepsTheLengthItBeganWith)
{
    // With stretch 0 the time since the warm-up began decides, measured against the 300 s set at
    // its start: 200 is short, 300 activates.
    play({
        { .at = 0, .app = "com.apple.Safari", .stretch = 0, .profile = browserProfile, .state = State::warmingUp },
        // The editor's 180 s do not shorten a warm-up that began at 300 s when no stretch says so.
        { .at = 200, .stretch = 0, .state = State::warmingUp },
        { .at = 300, .stretch = 0, .state = State::active },
    });
}

TEST_F(FocusSessionScript, EndsOfAWarmUp)
{
    struct Case {
        const char* label;
        Step step;
        std::optional<SessionEndReason> reason; // none: discarded without a callback
    };
    // A lock drops a warm-up with no callback; a non-work app ends it as an excursion; 600 s idle
    // ends it by timeout while 599 s does not. An ended warm-up reports 0 s and not active.
    const Case cases[] = {
        { "lock", { .at = 60, .user = false, .locked = true, .state = State::inactive }, std::nullopt },
        { "no work", { .at = 60, .app = "com.unlisted.App", .work = std::nullopt, .state = State::inactive },
            SessionEndReason::excursion },
        { "idle for 600 s", { .at = 60, .user = false, .idleFor = 600, .state = State::inactive },
            SessionEndReason::idleTimeout },
        { "idle for 599 s", { .at = 60, .user = false, .idleFor = 599, .state = State::warmingUp }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts a fresh warm-up at 0 on a reset service.
        restart();
        play({ { .at = 0, .stretch = 10, .state = State::warmingUp } });
        play({ c.step });
        EXPECT_TRUE(activations.empty());
        if (c.reason) {
            ASSERT_EQ(ended.size(), 1u);
            EXPECT_EQ(ended[0].reason, *c.reason);
            EXPECT_FALSE(ended[0].wasActive);
            EXPECT_EQ(ended[0].duration, 0);
        } else {
            EXPECT_TRUE(ended.empty());
        }
        // An inactive machine keeps no warm-up start.
        if (service.state() == State::inactive) {
            EXPECT_FALSE(service.warmingUpStartedAt());
        }
    }
}

TEST_F(FocusSessionScript, IdleWithoutALockCountsTheIdleTimeOnReturn)
{
    startActive();
    // At 61 the last activity was 31 s earlier, under the 60 s threshold, so the session stays
    // active while its duration stays at 30.
    play({
        { .at = 30, .state = State::active, .duration = 30 },
        { .at = 61, .user = false, .idleFor = 31, .state = State::active, .duration = 30 },
        // P = 60: idle from 62 s without activity; the duration keeps its last tick value.
        { .at = 92, .user = false, .idleFor = 62, .state = State::idle, .duration = 30 },
        { .at = 200, .user = false, .idleFor = 170, .state = State::idle, .duration = 30 },
        // Back five minutes later: the idle minutes count.
        { .at = 392, .state = State::active, .duration = 392 },
    });
    // The return continues the same session: same start, no end and no second activation.
    EXPECT_EQ(service.sessionStartedAt(), at(0));
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(activations.size(), 1u);
}

TEST_F(FocusSessionScript, BrowserSessionsTurnIdleAfter90Seconds)
{
    const char* browser = "com.google.Chrome";
    // The browser profile turns idle at 90 s without activity: 89 stays active, exactly 90 turns
    // idle.
    play({
        { .at = 0, .app = browser, .stretch = 300, .profile = browserProfile, .state = State::active },
        { .at = 100, .app = browser, .user = false, .idleFor = 89, .profile = browserProfile, .state = State::active },
        { .at = 101, .app = browser, .user = false, .idleFor = 90, .profile = browserProfile, .state = State::idle },
    });
}

TEST_F(FocusSessionScript, ALockFreezesTheDurationAndTheUnlockResumesWithoutTheLockTime)
{
    startActive();
    // The lock tick turns the session idle at once and counts up to that tick, 2401, a value held
    // while locked.
    play({
        { .at = 2400, .state = State::active, .duration = 2400 },
        { .at = 2401, .user = false, .locked = true, .state = State::idle, .duration = 2401 },
        { .at = 2500, .user = false, .locked = true, .state = State::idle, .duration = 2401 },
    });
    EXPECT_TRUE(service.pausedForSystemRest());
    // On unlock at 2581 counting resumes from 2401 and leaves out the lock, so 10 s later it reads
    // 2411.
    play({
        { .at = 2581, .state = State::active, .duration = 2401 },
        { .at = 2591, .state = State::active, .duration = 2411 },
    });
    EXPECT_FALSE(service.pausedForSystemRest());
    // The start moves forward by the lock time: 2581 - 2401 = 180.
    EXPECT_EQ(service.sessionStartedAt(), at(180));
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(activations.size(), 1u);
}

TEST_F(FocusSessionScript, AnUnlockIntoSomethingElseEndsWithExcursion)
{
    startActive();
    LogCapture log("com.sorvane.app.Session");
    // Locked at 2400.5, then unlocked into a non-work app: the session ends with the frozen
    // duration, not the time since it started.
    play({
        { .at = 2400, .state = State::active, .duration = 2400 },
        { .at = 2400.5, .user = false, .locked = true, .state = State::idle, .duration = 2400.5 },
        { .at = 2580, .app = "com.unlisted.App", .work = std::nullopt, .state = State::inactive },
    });
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].duration, 2400.5);
    EXPECT_TRUE(ended[0].wasActive);
    EXPECT_EQ(ended[0].reason, SessionEndReason::excursion);
    EXPECT_FALSE(service.sessionStartedAt());
    EXPECT_FALSE(service.pausedForSystemRest());
    // The end log gives the reason name and the duration with six decimals.
    EXPECT_EQ(log.messages(), QStringList { "Session ended reason=excursion durationSec=2400.500000" });
}

TEST_F(FocusSessionScript, AnIdleSessionWithoutALockWaitsOutside)
{
    startActive();
    play({
        { .at = 30, .state = State::active, .duration = 30 },
        { .at = 100, .user = false, .idleFor = 70, .state = State::idle, .duration = 30 },
        // Not work and no lock behind the idle: the machine waits for the user.
        { .at = 200,
            .app = "com.unlisted.App",
            .work = std::nullopt,
            .user = false,
            .idleFor = 170,
            .state = State::idle,
            .duration = 30 },
        // A lock while idle freezes what the session counted up to then, idle time included.
        { .at = 300, .user = false, .locked = true, .state = State::idle, .duration = 300 },
        { .at = 900, .state = State::active, .duration = 300 },
    });
    // No end despite the non-work app while idle; the unlock at 900 resumes at 300, leaving out
    // the 600 s of lock.
    EXPECT_TRUE(ended.empty());
}

TEST_F(FocusSessionScript, SessionEndsOnTheMachinesOwnTerms)
{
    struct Case {
        const char* label;
        Step step;
        SessionEndReason reason;
    };
    // Each case follows 500 s of activity and ends at 700 with the 500 s of the last tick. 600 s
    // idle ends by timeout even in a non-work app, and a non-work app with an active user ends as
    // an excursion.
    const Case cases[] = {
        // A passive reader whose work stretch passed its cap: no idle step, the session ends.
        { "no user for 600 s", { .at = 700, .user = false, .idleFor = 600, .state = State::inactive },
            SessionEndReason::idleTimeout },
        { "no user for 600 s, not work either",
            { .at = 700,
                .app = "com.unlisted.App",
                .work = std::nullopt,
                .user = false,
                .idleFor = 650,
                .state = State::inactive },
            SessionEndReason::idleTimeout },
        { "excursion allowance over",
            { .at = 700, .app = "com.unlisted.App", .work = std::nullopt, .state = State::inactive },
            SessionEndReason::excursion },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        restart();
        startActive();
        play({ { .at = 500, .state = State::active, .duration = 500 }, c.step });
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].reason, c.reason);
        EXPECT_EQ(ended[0].duration, 500);
        EXPECT_TRUE(ended[0].wasActive);
    }
}

TEST_F(FocusSessionScript, EndWhileInactiveDoesNothing)
{
    LogCapture log("com.sorvane.app.Session");
    // With no session, end gives neither a callback nor a log entry.
    service.end(SessionEndReason::manual);
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST_F(FocusSessionScript, EndReportsTheDurationOfTheLastTickAndLogsIt)
{
    startActive();
    play({ { .at = 1500.5, .state = State::active, .duration = 1500.5 } });
    LogCapture log("com.sorvane.app.Session");
    clock.advance(42); // ending does not recount the duration
    service.end(SessionEndReason::manual);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].duration, 1500.5);
    EXPECT_EQ(ended[0].reason, SessionEndReason::manual);
    EXPECT_TRUE(ended[0].wasActive);
    // Exactly one info-level entry is logged per end.
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries()[0].type, QtInfoMsg);
    EXPECT_EQ(log.entries()[0].message, "Session ended reason=manual durationSec=1500.500000");
    EXPECT_EQ(service.state(), State::inactive);
    // After ending, the duration resets to 0.
    EXPECT_EQ(service.currentDuration(), 0);
}

TEST_F(FocusSessionScript, PauseFreezesAndResumeContinues)
{
    startActive();
    play({ { .at = 600, .state = State::active, .duration = 600 } });
    clock.set(at(630));
    // Pausing counts up to the pause time, 630, not to the last tick at 600.
    service.pause();
    EXPECT_EQ(service.state(), State::paused);
    EXPECT_TRUE(service.pausedForUser());
    EXPECT_EQ(service.currentDuration(), 630);

    // Updates while paused change nothing at all, not even the idle threshold.
    play({ { .at = 1000,
        .app = "com.unlisted.App",
        .work = std::nullopt,
        .user = false,
        .idleFor = 900,
        .profile = browserProfile,
        .state = State::paused,
        .duration = 630 } });
    EXPECT_EQ(service.currentIdlePauseThreshold(), 60);

    clock.set(at(2000));
    service.resume();
    EXPECT_EQ(service.state(), State::active);
    EXPECT_FALSE(service.pausedForUser());
    // Resume moves the start so the duration continues from 630: 2000 - 630 = 1370.
    EXPECT_EQ(service.sessionStartedAt(), at(2000 - 630));
    play({ { .at = 2010, .state = State::active, .duration = 640 } });

    // Ending a paused session counts as a session that was active.
    clock.set(at(2100));
    service.pause();
    service.end(SessionEndReason::userPaused);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].wasActive);
    // Pausing at 2100 counts 2100 - 1370 = 730, and end reports that value.
    EXPECT_EQ(ended[0].duration, 730);
    EXPECT_EQ(ended[0].reason, SessionEndReason::userPaused);
}

TEST_F(FocusSessionScript, PauseDropsAWarmUpAndResumeNeedsAUserPause)
{
    play({ { .at = 0, .stretch = 10, .state = State::warmingUp } });
    // Pausing a warm-up discards it: inactive, no user pause and no callback, so the resume after
    // it has nothing to continue.
    service.pause();
    EXPECT_EQ(service.state(), State::inactive);
    EXPECT_FALSE(service.pausedForUser());
    EXPECT_TRUE(ended.empty());
    service.resume();
    EXPECT_EQ(service.state(), State::inactive);

    startActive();
    // Resume on an active session that the user did not pause leaves it active.
    service.resume();
    EXPECT_EQ(service.state(), State::active);
}

TEST_F(FocusSessionScript, PauseAfterALockKeepsTheRestFlagThroughResume)
{
    startActive();
    play({
        { .at = 300, .state = State::active, .duration = 300 },
        { .at = 301, .user = false, .locked = true, .state = State::idle, .duration = 301 },
    });
    clock.set(at(400));
    // Pausing a locked, idle session keeps the duration frozen at the lock tick, 301.
    service.pause();
    EXPECT_EQ(service.state(), State::paused);
    EXPECT_EQ(service.currentDuration(), 301);
    clock.set(at(500));
    service.resume();
    EXPECT_EQ(service.state(), State::active);
    // Resume keeps the system-rest flag from the lock and moves the start to 500 - 301 = 199.
    EXPECT_TRUE(service.pausedForSystemRest());
    EXPECT_EQ(service.sessionStartedAt(), at(199));
    // Counting continues from 301, so 10 s later the duration reads 311.
    play({ { .at = 510, .state = State::active, .duration = 311 } });
}
