/*
 * Drives an ActivityMonitor through a SensingRig with a manual clock and fake backends, mostly by
 * replaying timestamped JSON traces and checking the snapshots sampled at chosen seconds. The
 * traces pin down how long input stays recent per kind of app, passive presence while reading in a
 * work app and its cap, and how lock and sleep merge into one rest. Other tests cover how app
 * switches are counted and pruned, the fallback from global to local input counting, and that
 * evaluation requests run from queued tasks rather than inside a notice.
 */
#include "sensing/ActivityMonitor.h"
#include "sensing/ActivityTrace.h"

#include "support/DatePrinter.h"
#include "support/QtPrinters.h"
#include "support/SensingRig.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Samples = std::vector<SensingRig::Sample>;

// Parse problems become test failures naming their trace line, but the trace is still returned so
// the test goes on and reports what it can.
ActivityTrace traceOf(const QByteArray& text)
{
    ActivityTrace trace = ActivityTrace::parse(text);
    for (const auto& issue : trace.issues())
        ADD_FAILURE() << "trace line " << issue.line << ": " << issue.message.toStdString();
    return trace;
}

// Samples are matched by exact time. A missing one records a failure and yields a default snapshot
// kept in a static, so the caller still gets a valid reference to read.
const ActivitySnapshot& sampleAt(const Samples& samples, double seconds)
{
    for (const auto& sample : samples) {
        if (sample.at == Date::fromReference(seconds))
            return sample.snapshot;
    }
    ADD_FAILURE() << "no sample at " << seconds;
    static const ActivitySnapshot empty;
    return empty;
}

// The first sample time, at or after `from`, whose snapshot satisfies the predicate.
template<typename Predicate> std::optional<double> firstWhere(const Samples& samples, double from, Predicate predicate)
{
    // Samples are scanned in order, so the earliest match wins; nullopt when nothing qualifies,
    // which compares unequal to any expected time.
    for (const auto& sample : samples) {
        if (sample.at.secondsSinceReferenceDate >= from && predicate(sample.snapshot))
            return sample.at.secondsSinceReferenceDate;
    }
    return std::nullopt;
}

// The rig starts long before the traces so that its creation does not count as input.
class ActivityMonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every evaluation request bumps this counter, which tests compare against the number of
        // notices sent.
        rig.monitor.onNeedsEvaluation = [this] { ++evaluations; };
        rig.monitor.start();
    }

    SensingRig rig { Date::fromReference(0) };
    int evaluations { 0 };
};

TEST_F(ActivityMonitorTest, InputRecencyFollowsTheAppInFront)
{
    struct {
        const char* name;
        QByteArray trace;
        double firstNotRecent;
    } const cases[] = {
        { "code editor", R"({"t": 1000, "app": "com.microsoft.VSCode", "keys": 3}
{"t": 1200})",
            1080 },
        { "browser", R"({"t": 1000, "app": "com.apple.Safari", "keys": 3}
{"t": 1200})",
            1110 },
        { "browser, then the editor in the same stretch", R"({"t": 1000, "app": "com.apple.Safari", "keys": 3}
{"t": 1030, "app": "com.microsoft.VSCode"}
{"t": 1200})",
            1110 },
        { "web app", R"({"t": 1000, "app": "com.google.Chrome.app.abc", "clicks": 1}
{"t": 1200})",
            1110 },
    };
    // Each case gets its own started rig so no recency, app or sample state leaks between cases.
    // The app in front when input arrives sets how long it stays recent: input at 1000 stops being
    // recent at 1080 in the editor and at 1110 in a browser or web app, and switching to the
    // editor at 1030 does not shorten the browser's 110 s.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SensingRig rig;
        rig.monitor.start();
        Samples samples = rig.replay(traceOf(c.trace));
        EXPECT_TRUE(sampleAt(samples, 1000).hasRecentInput);
        EXPECT_EQ(sampleAt(samples, 1000).lastUserInputAt, Date::fromReference(1000));
        EXPECT_EQ(firstWhere(samples, 1000, [](const auto& s) { return !s.hasRecentInput; }), c.firstNotRecent);
    }
}

TEST_F(ActivityMonitorTest, ReadingInAWorkAppIsPassivePresenceUntilTheCap)
{
    Samples samples = rig.replay(traceOf(R"({"t": 1000, "app": "com.microsoft.VSCode", "keys": 3}
{"t": 8600})"));
    const auto& typing = sampleAt(samples, 1079);
    EXPECT_TRUE(typing.isUserActive);
    EXPECT_FALSE(typing.isPassivelyPresent);

    // Recency lapses 80 s after the keys at 1000, and from then on reading in the editor keeps the
    // user active as passive presence, through 8499.
    for (double t : { 1080.0, 5000.0, 8199.0, 8200.0, 8499.0 }) {
        SCOPED_TRACE(t);
        const auto& reading = sampleAt(samples, t);
        EXPECT_FALSE(reading.hasRecentInput);
        EXPECT_TRUE(reading.isUserActive);
        EXPECT_TRUE(reading.isPassivelyPresent);
    }
    // Passive since well before 7200 s of stretch: the cap is 7500 s.
    const auto& capped = sampleAt(samples, 8500);
    EXPECT_FALSE(capped.isUserActive);
    EXPECT_FALSE(capped.isPassivelyPresent);
    // The stretch counts from 1000, so at 8500 it is 7500 s long.
    EXPECT_EQ(capped.workAppForegroundDuration, 7500);
}

TEST_F(ActivityMonitorTest, InputStoppingAfterTheCapIsNeitherActiveNorPassive)
{
    QByteArray trace = R"({"t": 1000, "app": "com.microsoft.VSCode", "keys": 3})"
                       "\n";
    // Keys every 10 s keep input recent from 1000 through 8300, so the user never becomes passive
    // on the way.
    for (int t = 1010; t <= 8300; t += 10)
        trace += QByteArray(R"({"t": )") + QByteArray::number(t) + R"(, "keys": 2})" + "\n";
    trace += R"({"t": 8400})";
    Samples samples = rig.replay(traceOf(trace));
    // The last keys at 8300 stay recent until 8379. At 8380 the stretch is 7380 s, and passive
    // presence beginning that late is refused even though it is under the 7500 s the previous test
    // reached.
    EXPECT_TRUE(sampleAt(samples, 8379).isUserActive);
    const auto& stopped = sampleAt(samples, 8380);
    EXPECT_FALSE(stopped.hasRecentInput);
    EXPECT_FALSE(stopped.isUserActive);
    EXPECT_FALSE(stopped.isPassivelyPresent);
    EXPECT_EQ(stopped.workAppForegroundDuration, 7380);
}

TEST_F(ActivityMonitorTest, FreshInputEndsPassivePresenceAfterFortyFiveSeconds)
{
    QByteArray trace = R"({"t": 1000, "app": "com.microsoft.VSCode", "keys": 3}
{"t": 1100, "pointerIdle": 3}
)";
    // Typing resumes at 1200 with a key every 5 s through 1300.
    for (int t = 1200; t <= 1300; t += 5)
        trace += QByteArray(R"({"t": )") + QByteArray::number(t) + R"(, "keys": 1})" + "\n";
    Samples samples = rig.replay(traceOf(trace));

    // Pointer movement while passive is not input.
    EXPECT_EQ(sampleAt(samples, 1101).lastUserInputAt, Date::fromReference(1000));
    EXPECT_TRUE(sampleAt(samples, 1101).isPassivelyPresent);

    // Passive presence outlasts the resumed typing until 45 s of it have passed: it still holds at
    // 1244 and is gone at 1245, while the user stays active throughout.
    for (auto [t, passive] :
        { std::pair { 1199.0, true }, { 1200.0, true }, { 1244.0, true }, { 1245.0, false }, { 1300.0, false } }) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(sampleAt(samples, t).isUserActive);
        EXPECT_EQ(sampleAt(samples, t).isPassivelyPresent, passive);
    }
}

TEST_F(ActivityMonitorTest, PointerMovementCountsAsInputWithinFiveSeconds)
{
    // Not a work app, so the user is not passively present.
    Samples samples = rig.replay(traceOf(R"({"t": 1000, "app": "org.example.Unlisted"}
{"t": 1010, "pointerIdle": 3}
{"t": 1015})"));
    // An app switch alone at 1000 is not input, so nothing is recent at 1009; the pointer moving
    // at 1010 is recorded at the sample time itself.
    EXPECT_FALSE(sampleAt(samples, 1009).hasRecentInput);
    EXPECT_EQ(sampleAt(samples, 1010).lastUserInputAt, Date::fromReference(1010));
    EXPECT_TRUE(sampleAt(samples, 1010).hasRecentInput);
    // Idle 4 s at 1011 still counts, 5 s at 1012 no longer does.
    EXPECT_EQ(sampleAt(samples, 1015).lastUserInputAt, Date::fromReference(1011));
}

TEST_F(ActivityMonitorTest, UtilityAppsNeitherExtendNorBreakTheWorkStretch)
{
    Samples samples = rig.replay(traceOf(R"({"t": 1000, "app": "com.microsoft.VSCode", "keys": 1}
{"t": 1050, "app": "com.tinyspeck.slackmacgap"}
{"t": 1100, "app": "com.apple.finder", "keys": 1}
{"t": 1200, "app": "com.spotify.client"}
{"t": 1300, "app": "com.microsoft.VSCode.helper"}
{"t": 1310})"));
    // The chat app counts as a work app, so the stretch begun in the editor at 1000 is 60 s long
    // at 1060.
    EXPECT_EQ(sampleAt(samples, 1060).workAppForegroundDuration, 60); // between work apps
    // The file browser neither resets nor stops the stretch, which is 150 s at 1150; its keys at
    // 1100 are still recent, so the user is active, not passive.
    const auto& inFileBrowser = sampleAt(samples, 1150);
    EXPECT_EQ(inFileBrowser.workAppForegroundDuration, 150);
    EXPECT_TRUE(inFileBrowser.isUserActive);
    EXPECT_FALSE(inFileBrowser.isPassivelyPresent);
    // The music app at 1200 ends the stretch outright.
    EXPECT_EQ(sampleAt(samples, 1200).workAppForegroundDuration, std::nullopt);
    const auto& back = sampleAt(samples, 1310);
    // The editor's helper is reported as the editor, with a fresh stretch from 1300. The five
    // switches are the five activations in the trace.
    EXPECT_EQ(back.workAppForegroundDuration, 10);
    EXPECT_EQ(back.foregroundBundleID, "com.microsoft.VSCode");
    EXPECT_EQ(back.appSwitchCountLastHour, 5);
}

TEST_F(ActivityMonitorTest, LockAndSleepMakeOneRest)
{
    // The trace's local times and localDate are read in one fixed zone, so the reference seconds
    // do not depend on the machine's zone.
    ScopedTimeZone zone("Europe/Berlin");
    rig.clock.set(ManualClock::localDate(2026, 3, 9, 9, 59));
    Samples samples = rig.replay(traceOf(R"({"t": "2026-03-09T09:59:30", "app": "com.microsoft.VSCode", "keys": 5}
{"t": "2026-03-09T10:00:00", "locked": true}
{"t": "2026-03-09T10:05:00", "sleeping": true}
{"t": "2026-03-09T10:30:00", "keys": 9, "clicks": 4}
{"t": "2026-03-09T10:40:00", "sleeping": false}
{"t": "2026-03-09T10:41:00", "locked": false}
{"t": "2026-03-09T11:00:00", "locked": true}
{"t": "2026-03-09T11:05:00", "locked": false})"));

    // Keys and clicks at 10:30 arrive while locked and asleep and do not make the user active.
    const auto& duringRest = sampleAt(samples, ManualClock::localDate(2026, 3, 9, 10, 30).secondsSinceReferenceDate);
    EXPECT_TRUE(duringRest.isScreenLocked);
    EXPECT_EQ(duringRest.foregroundBundleID, std::optional<QString>("com.apple.loginwindow"));
    EXPECT_TRUE(duringRest.isSystemSleeping);
    EXPECT_FALSE(duringRest.isUserActive);
    EXPECT_FALSE(duringRest.isPassivelyPresent);

    // The second, shorter rest did not replace the first before it was taken.
    EXPECT_EQ(rig.monitor.pendingRestDuration(), 41 * 60);
    // The pending 41 minutes run from the lock at 10:00 to the unlock at 10:41, the later of wake
    // and unlock; the 11:00 to 11:05 lock is kept only as the last observed rest.
    EXPECT_EQ(rig.monitor.lastObservedRestDuration(), 5 * 60);
    // Taking the pending rest returns it once and clears it.
    EXPECT_EQ(rig.monitor.takePendingRestDuration(), 41 * 60);
    EXPECT_EQ(rig.monitor.pendingRestDuration(), std::nullopt);

    // The activation and six power and lock notices each asked for an evaluation.
    EXPECT_EQ(evaluations, 7);
}

TEST_F(ActivityMonitorTest, RestLastsUntilBothSleepAndLockAreOver)
{
    rig.backend.sleep();
    rig.clock.advance(60);
    rig.backend.lock();
    rig.clock.advance(600);
    rig.backend.wake();
    // Awake at 660 but still locked, so no rest is pending yet.
    EXPECT_EQ(rig.monitor.pendingRestDuration(), std::nullopt);
    rig.clock.advance(30);
    rig.backend.unlock();
    // The unlock closes one rest measured from the sleep that began it: 60 + 600 + 30 = 690 s.
    EXPECT_EQ(rig.monitor.pendingRestDuration(), 690);
}

TEST_F(ActivityMonitorTest, AppSwitchesCountChangesOfIdentity)
{
    auto switches = [&] { return rig.monitor.snapshot().appSwitchCountLastHour; };
    rig.backend.activate("com.apple.dt.Xcode", "Xcode");
    // Activating the app already in front adds nothing below; an app without an identifier then
    // counts as a new identity.
    EXPECT_EQ(switches(), 1);
    rig.clock.advance(10);
    rig.backend.activate("com.apple.dt.Xcode", "Xcode");
    EXPECT_EQ(switches(), 1);
    rig.backend.activate(std::nullopt, "No identifier");
    EXPECT_EQ(switches(), 2);
    // An identifier we do not accept is no identifier.
    rig.backend.activate("com.example/../../x", "Odd");
    EXPECT_EQ(switches(), 2);
    // The rejected identifier reads as none, so it matches the previous identifier-less app and
    // adds no switch, yet the app name still changes.
    EXPECT_EQ(rig.monitor.snapshot().foregroundBundleID, std::nullopt);
    EXPECT_EQ(rig.monitor.snapshot().foregroundAppName, "Odd");
    // The helper is a new identity and counts; the editor right after it shares the helper's
    // identity and does not.
    rig.backend.activate("com.microsoft.VSCode.helper", "Helper");
    rig.backend.activate("com.microsoft.VSCode", "VS Code");
    EXPECT_EQ(switches(), 3);

    // Pruned only when a switch happens: an hour later the old switches still show.
    rig.clock.advance(3600);
    rig.monitor.sample();
    EXPECT_EQ(switches(), 3);
    // This switch at 3610 prunes the three older ones, all more than an hour old, leaving only
    // itself.
    rig.backend.activate("com.apple.dt.Xcode", "Xcode");
    EXPECT_EQ(switches(), 1);

    // Pending evaluation requests are flushed first so the count taken next is settled.
    SensingRig::runQueuedTasks();
    int before = evaluations;
    rig.backend.frontmost = RunningApplication { "com.apple.Safari", "Safari" };
    // An activation notice with no application attached requests no evaluation and takes no
    // sample, even with another app now frontmost.
    rig.backend.activateWithoutApplication();
    SensingRig::runQueuedTasks();
    EXPECT_EQ(evaluations, before);
    EXPECT_EQ(rig.monitor.snapshot().foregroundBundleID, "com.apple.dt.Xcode"); // no sample taken
}

TEST_F(ActivityMonitorTest, EvaluationIsRequestedAfterTheNoticeNotDuringIt)
{
    // The lock reaches the snapshot at once, but the evaluation callback runs only when queued
    // tasks run.
    rig.backend.lock();
    EXPECT_EQ(evaluations, 0);
    EXPECT_TRUE(rig.monitor.snapshot().isScreenLocked);
    SensingRig::runQueuedTasks();
    EXPECT_EQ(evaluations, 1);
}

TEST_F(ActivityMonitorTest, GlobalInputFeedsRatesAndLastInputThroughQueuedTasks)
{
    ASSERT_TRUE(rig.monitor.isGlobalMonitoringActive());
    rig.clock.advance(1000);
    rig.input.deliver(InputEventKind::key, 30);
    // A scroll counts toward the mouse rate.
    rig.input.deliver(InputEventKind::scroll, 10);
    // Delivered input is applied only when queued tasks run, which tick does.
    EXPECT_EQ(rig.monitor.snapshot().lastUserInputAt, Date::fromReference(0));
    const ActivitySnapshot& first = rig.tick(0);
    EXPECT_EQ(first.lastUserInputAt, Date::fromReference(1000));
    EXPECT_EQ(first.lastActivityAt, Date::fromReference(1000));
    // Rates are smoothed as 0.3 times the new count plus 0.7 times the previous rate, starting
    // from 0: 0.3 × 30 = 9 keys and 0.3 × 10 = 3 mouse events.
    EXPECT_DOUBLE_EQ(first.keyboardEventsPerMinute, 9);
    EXPECT_DOUBLE_EQ(first.mouseEventsPerMinute, 3);
    const ActivitySnapshot& second = rig.tick(1);
    // A second later the 30 keys still count, so the rate climbs to 0.3 × 30 + 0.7 × 9 = 15.3
    // without any new input.
    EXPECT_DOUBLE_EQ(second.keyboardEventsPerMinute, 0.3 * 30 + 0.7 * 9);
    EXPECT_EQ(second.lastUserInputAt, Date::fromReference(1000));
}

TEST(ActivityMonitorFallback, CountsThisAppsWindowsWhenTheGlobalSourceIsRefused)
{
    SensingRig rig(Date::fromReference(1000));
    // With the global source refused, start falls back to a monitor on this app's own windows.
    rig.input.refuseStart = true;
    rig.monitor.start();
    EXPECT_FALSE(rig.monitor.isGlobalMonitoringActive());
    ASSERT_TRUE(rig.backend.hasLocalInputMonitor());

    rig.clock.advance(10);
    rig.backend.deliverLocal(InputEventKind::key, 6);
    rig.backend.deliverLocal(InputEventKind::click, 2);
    const ActivitySnapshot& snapshot = rig.tick(0);
    EXPECT_EQ(snapshot.lastUserInputAt, Date::fromReference(1010));
    // Local events feed the same smoothing from zero: 0.3 × 6 and 0.3 × 2.
    EXPECT_DOUBLE_EQ(snapshot.keyboardEventsPerMinute, 0.3 * 6);
    EXPECT_DOUBLE_EQ(snapshot.mouseEventsPerMinute, 0.3 * 2);

    // Within the back-off the source is not asked again.
    rig.input.refuseStart = false;
    rig.monitor.refreshInputMonitoring();
    EXPECT_FALSE(rig.monitor.isGlobalMonitoringActive());
    EXPECT_TRUE(rig.backend.hasLocalInputMonitor());
    EXPECT_EQ(rig.input.startAttempts, 1);

    // Seventy seconds after the refused start at 1000 the back-off is over, so the retry succeeds
    // and the local monitor is removed.
    rig.clock.advance(60);
    rig.monitor.refreshInputMonitoring();
    EXPECT_TRUE(rig.monitor.isGlobalMonitoringActive());
    EXPECT_FALSE(rig.backend.hasLocalInputMonitor());

    // Permission taken away: back to local counting.
    rig.input.trusted = false;
    // Losing trust stops the global source and restores local counting.
    rig.monitor.refreshInputMonitoring();
    EXPECT_FALSE(rig.monitor.isGlobalMonitoringActive());
    EXPECT_FALSE(rig.input.isRunning());
    EXPECT_TRUE(rig.backend.hasLocalInputMonitor());
}

TEST(ActivityMonitorLifecycle, StartsOnceAndStopsCleanly)
{
    SensingRig rig(Date::fromReference(1000));
    rig.monitor.stop(); // not running: nothing happens
    EXPECT_EQ(rig.input.stopCalls, 0);

    rig.backend.frontmost = RunningApplication { "com.apple.dt.Xcode", "Xcode" };
    // A second start is ignored, giving one observer registration and one attempt at the global
    // source; start also samples at once, so the frontmost app shows without a tick.
    rig.monitor.start();
    rig.monitor.start();
    EXPECT_EQ(rig.backend.observerRegistrations(), 1);
    EXPECT_EQ(rig.input.startAttempts, 1);
    EXPECT_EQ(rig.monitor.snapshot().foregroundBundleID, "com.apple.dt.Xcode"); // sampled at start

    // Stop clears the running flag, the global source and the observer; starting again registers a
    // new observer.
    rig.monitor.stop();
    EXPECT_FALSE(rig.monitor.isRunning());
    EXPECT_FALSE(rig.monitor.isGlobalMonitoringActive());
    EXPECT_FALSE(rig.input.isRunning());
    EXPECT_EQ(rig.backend.observer(), nullptr);

    rig.monitor.start();
    EXPECT_EQ(rig.backend.observerRegistrations(), 2);
}

TEST(ActivityMonitorLifecycle, QueuedTasksDieWithTheMonitor)
{
    ManualClock clock(Date::fromReference(1000));
    FakeSensingBackend backend(clock);
    FakeInputEventSource input;
    FakeAppCategorySource categories;
    // The back-off is reset through GlobalInputMonitor rather than through a monitor, so a refusal
    // left by another test does not hold back this start.
    GlobalInputMonitor::resetSourceBackoff();
    bool evaluated = false;
    {
        ActivityMonitor monitor(backend, input, categories, clock);
        monitor.onNeedsEvaluation = [&] { evaluated = true; };
        monitor.start();
        // A lock notice and key input both leave work queued while the monitor is alive.
        backend.lock();
        input.deliver(InputEventKind::key, 3);
    }
    // Destroying the monitor unregisters its observer, and the work it queued then runs without
    // reaching the callback.
    EXPECT_EQ(backend.observer(), nullptr);
    SensingRig::runQueuedTasks();
    EXPECT_FALSE(evaluated);
}

TEST(ActivityMonitorSnapshot, EmptyUntilSampled)
{
    SensingRig rig(Date::fromReference(1234));
    // Never started or sampled: no app, every flag off, rates zero, and both dates at the clock's
    // time when the rig was made.
    const ActivitySnapshot& empty = rig.monitor.snapshot();
    EXPECT_EQ(empty.foregroundBundleID, std::nullopt);
    EXPECT_EQ(empty.foregroundAppName, std::nullopt);
    EXPECT_FALSE(empty.isUserActive || empty.isPassivelyPresent || empty.isScreenLocked || empty.isSystemSleeping);
    EXPECT_EQ(empty.keyboardEventsPerMinute, 0);
    EXPECT_EQ(empty.appSwitchCountLastHour, 0);
    EXPECT_EQ(empty.lastUserInputAt, Date::fromReference(1234));
    EXPECT_EQ(empty.lastActivityAt, Date::fromReference(1234));
    EXPECT_FALSE(empty.hasRecentInput);
    EXPECT_EQ(empty.workAppForegroundDuration, std::nullopt);
}

}
