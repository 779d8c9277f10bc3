/*
 * Tests GlobalInputMonitor against a fake input source with manual wall and monotonic clocks. Each
 * test builds a monitor over the fixture's source and clocks, calls start with a handler, feeds
 * events through source.deliver, and checks the fake's counters and the handler's call count. The
 * back-off after a refused start is process-wide static state, so the fixture resets it before and
 * after every test; otherwise a refusal in one test would block starts in the next. The cases
 * cover repeated starts, permission gating, back-off timing, notification throttling, per-device
 * counting, stopping, and access requests.
 */
#include "sensing/GlobalInputMonitor.h"

#include "support/FakeInputEventSource.h"
#include "support/ManualClock.h"
#include "support/ManualMonotonicClock.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class GlobalInputMonitorTest : public testing::Test {
protected:
    void SetUp() override { GlobalInputMonitor::resetSourceBackoff(); }
    void TearDown() override { GlobalInputMonitor::resetSourceBackoff(); }

    // Moves wall and monotonic time together, to an exact offset from the start.
    void setElapsed(double seconds) { clock.set(start + seconds); }

    // Declared before clock because clock is initialised from it, and members initialise in
    // declaration order.
    const Date start { Date::fromReference(10000) };
    ManualClock clock { start };
    // Reads its time from clock, so it must be declared after clock; setElapsed therefore moves
    // both clocks at once.
    ManualMonotonicClock monotonic { clock };
    FakeInputEventSource source;
    int notifications { 0 };
    // Captures this, so the handler stays valid for every monitor built inside a test body.
    std::function<void()> countNotifications = [this] { ++notifications; };
};

TEST_F(GlobalInputMonitorTest, SecondStartKeepsTheFirstHandler)
{
    GlobalInputMonitor monitor(source, clock, monotonic);
    int secondHandlerCalls = 0;
    ASSERT_TRUE(monitor.start(countNotifications));
    // A second start on a running monitor still reports success, but it neither restarts the
    // source (startAttempts stays 1) nor replaces the handler.
    EXPECT_TRUE(monitor.start([&] { ++secondHandlerCalls; }));
    EXPECT_EQ(source.startAttempts, 1);

    // Only the first handler sees the key event, which shows the second start's handler was
    // dropped.
    source.deliver(InputEventKind::key);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(secondHandlerCalls, 0);
}

TEST_F(GlobalInputMonitorTest, PermissionsDecideWhetherTheSourceIsTried)
{
    struct {
        const char* name;
        bool trusted;
        InputAccess access;
        bool preflight;
        bool starts;
    } const cases[] = {
        { "granted", true, InputAccess::granted, false, true },
        { "not trusted", false, InputAccess::granted, true, false },
        { "denied", true, InputAccess::denied, true, false },
        { "unknown, preflight no", true, InputAccess::unknown, false, false },
        { "unknown, preflight yes", true, InputAccess::unknown, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake per row, so counters and permission fields do not carry over between rows.
        FakeInputEventSource fake;
        fake.trusted = c.trusted;
        fake.access = c.access;
        fake.preflight = c.preflight;
        GlobalInputMonitor monitor(fake, clock, monotonic);
        EXPECT_EQ(monitor.start(countNotifications), c.starts);
        // A refusal on permissions never reaches the source, so startAttempts stays 0 instead of
        // counting a failed try.
        EXPECT_EQ(fake.startAttempts, c.starts ? 1 : 0);
        EXPECT_EQ(monitor.isRunning(), c.starts);
    }
}

TEST_F(GlobalInputMonitorTest, RefusedSourceIsNotAskedAgainForSixtySecondsByAnyMonitor)
{
    source.refuseStart = true;
    GlobalInputMonitor first(source, clock, monotonic);
    EXPECT_FALSE(first.start(countNotifications));
    EXPECT_EQ(source.startAttempts, 1);

    // Inside the 60 s window no monitor asks any source, even one that would accept.
    setElapsed(59.9);
    FakeInputEventSource otherSource; // would start, but the back-off is process-wide
    GlobalInputMonitor second(otherSource, clock, monotonic);
    EXPECT_FALSE(second.start(countNotifications));
    EXPECT_FALSE(first.start(countNotifications));
    EXPECT_EQ(otherSource.startAttempts, 0);
    EXPECT_EQ(source.startAttempts, 1);

    // The window's end is inclusive: exactly 60 s after the refused attempt the source is asked
    // again. Because it refuses again, the next window runs to 120 s.
    setElapsed(60);
    EXPECT_FALSE(first.start(countNotifications));
    EXPECT_EQ(source.startAttempts, 2); // tried again, refused again: a new back-off from here

    setElapsed(120);
    // At 120 s the second window has ended, and the second monitor's own source accepts.
    EXPECT_TRUE(second.start(countNotifications));
    EXPECT_EQ(otherSource.startAttempts, 1);
}

TEST_F(GlobalInputMonitorTest, MissingPermissionLeavesTheBackoffAlone)
{
    source.trusted = false;
    GlobalInputMonitor monitor(source, clock, monotonic);
    // A permission failure does not start the back-off; if it did, this start would be refused
    // until 60 s.
    EXPECT_FALSE(monitor.start(countNotifications));
    // Granted a moment later: the start tries at once.
    source.trusted = true;
    setElapsed(1);
    EXPECT_TRUE(monitor.start(countNotifications));
}

TEST_F(GlobalInputMonitorTest, BurstIsCountedInFullButNotifiedAtMostFourTimesASecond)
{
    GlobalInputMonitor monitor(source, clock, monotonic);
    ASSERT_TRUE(monitor.start(countNotifications));

    for (int i = 0; i < 100; ++i) {
        // Event times run from 0 to 0.198 s in 2 ms steps.
        setElapsed(i * 0.002); // 100 presses within 0.2 s
        source.deliver(InputEventKind::key);
    }
    // Only the first event notifies, yet the tracker counts all 100.
    EXPECT_EQ(notifications, 1);
    EXPECT_DOUBLE_EQ(monitor.keyboardTracker().rate(clock.now()), 100);

    // The next notification is allowed 0.25 s after the previous one. It is still held at 0.249 s
    // and fires at exactly 0.25 s.
    setElapsed(0.249);
    source.deliver(InputEventKind::key);
    EXPECT_EQ(notifications, 1);
    setElapsed(0.25);
    source.deliver(InputEventKind::key);
    EXPECT_EQ(notifications, 2);
}

TEST_F(GlobalInputMonitorTest, ClicksAndScrollsCountOnTheMouseTracker)
{
    GlobalInputMonitor monitor(source, clock, monotonic);
    ASSERT_TRUE(monitor.start(nullptr)); // counting works without a handler
    // The second argument is an event count: 2 clicks plus 3 scrolls make 5 on the shared mouse
    // tracker, while the key goes only to the keyboard tracker.
    source.deliver(InputEventKind::click, 2);
    source.deliver(InputEventKind::scroll, 3);
    source.deliver(InputEventKind::key, 1);
    EXPECT_DOUBLE_EQ(monitor.mouseTracker().rate(clock.now()), 5);
    EXPECT_DOUBLE_EQ(monitor.keyboardTracker().rate(clock.now()), 1);
}

TEST_F(GlobalInputMonitorTest, StopAndDestructionStopTheSourceAndDropTheHandler)
{
    auto monitor = std::make_unique<GlobalInputMonitor>(source, clock, monotonic);
    // stop without a successful start does not call the source's stop.
    monitor->stop(); // nothing installed: harmless
    EXPECT_EQ(source.stopCalls, 0);

    ASSERT_TRUE(monitor->start(countNotifications));
    monitor->stop();
    EXPECT_FALSE(source.isRunning());
    EXPECT_FALSE(monitor->isRunning());
    // After stop the handler is gone, so a delivered event no longer reaches it.
    source.deliver(InputEventKind::key);
    EXPECT_EQ(notifications, 0);

    ASSERT_TRUE(monitor->start(countNotifications));
    // Destroying a running monitor stops the source, just as stop does.
    monitor.reset();
    EXPECT_FALSE(source.isRunning());
}

TEST_F(GlobalInputMonitorTest, AccessRequests)
{
    struct {
        const char* name;
        InputAccess access;
        bool preflight;
        InputAccess afterRequest;
        bool requested;
        bool ensured;
    } const cases[] = {
        { "granted", InputAccess::granted, false, InputAccess::granted, false, true },
        { "unknown, preflight yes", InputAccess::unknown, true, InputAccess::denied, false, true },
        { "unknown, granted on request", InputAccess::unknown, false, InputAccess::granted, true, true },
        { "denied, stays denied", InputAccess::denied, false, InputAccess::denied, true, false },
        { "denied, granted on request", InputAccess::denied, false, InputAccess::granted, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Separate fakes for request and ensure, so the request count checked below is not raised
        // by the ensure call.
        FakeInputEventSource requestSource;
        requestSource.access = c.access;
        requestSource.preflight = c.preflight;
        requestSource.accessAfterRequest = c.afterRequest;
        GlobalInputMonitor::requestInputMonitoringAccess(requestSource);
        EXPECT_EQ(requestSource.accessRequests, c.requested ? 1 : 0);

        FakeInputEventSource ensureSource;
        ensureSource.access = c.access;
        ensureSource.preflight = c.preflight;
        ensureSource.accessAfterRequest = c.afterRequest;
        EXPECT_EQ(GlobalInputMonitor::ensureInputMonitoringAccess(ensureSource), c.ensured);
    }
}

}
