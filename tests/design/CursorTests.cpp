/*
 * Checks hover-cursor coordination against a fake clock and a recording sink, then once against
 * real timers. Each table case replays timed steps: the fake scheduler is moved forward to each
 * step's absolute time, the step is applied to the coordinator, and the clock is then run out to a
 * fixed end so every delayed exit and arrow reset can fire. Each case then checks the recorded
 * cursor changes, the tokens still claiming, and that nothing is left scheduled. The remaining
 * cases pin down the exit boundary, token numbering, claims made by the widget modifier, and the
 * shared coordinator driving the application's override cursor.
 */
#include "FakeCursorScheduler.h"
#include "design/PointingHandCursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>

namespace {

// Each value maps to exactly one coordinator call in apply; enter and leave are the two sides of
// setHovering.
enum class Op { enter, leave, end, refresh, flush, reset };

// One timed action in a case; the runner advances by the difference from the current time, so step
// times are expected not to decrease, and steps sharing a time run in list order.
struct Step {
    // Absolute time on the fake clock in seconds, not a delay since the previous step.
    double at;
    Op op;
    // Read only by enter, leave and end; refresh, flush and reset ignore it, so those steps leave
    // it at 0.
    HoverToken token { 0 };
};

struct TimingCase {
    const char* name;
    std::vector<Step> steps;
    // Absolute time the clock is run to after the last step; 1.0 in every case, well past the
    // latest step at 0.5 plus the 0.05 s exit and 0.03 s arrow delays.
    double runUntil;
    // Each entry reads shape@seconds with three decimals, and the whole list is compared, so a
    // missing, extra or reordered change fails the case.
    QStringList changes; // cursor changes with their times
    // Tokens still claiming at runUntil; held as a set so the comparison ignores the order
    // activeTokens yields them in.
    std::set<HoverToken> activeAfter;
};

void apply(PointingHandCursorCoordinator& coordinator, const Step& step)
{
    switch (step.op) {
    case Op::enter:
        coordinator.setHovering(true, step.token);
        break;
    case Op::leave:
        coordinator.setHovering(false, step.token);
        break;
    case Op::end:
        coordinator.endHover(step.token);
        break;
    case Op::refresh:
        coordinator.refresh();
        break;
    case Op::flush:
        coordinator.flushPendingExits();
        break;
    case Op::reset:
        coordinator.reset();
        break;
    }
}

// Delays: exits land 0.05 s after they are reported, the arrow 0.03 s after a refresh finds no claim.
const std::vector<TimingCase> timingCases {
    { "moving onto a neighbour within the exit delay keeps the hand",
        { { 0.0, Op::enter, 1 }, { 0.10, Op::leave, 1 }, { 0.12, Op::enter, 2 } }, 1.0, { "hand@0.000" }, { 2 } },
    { "leaving the last control shows the arrow 0.08 s later", { { 0.0, Op::enter, 1 }, { 0.20, Op::leave, 1 } }, 1.0,
        { "hand@0.000", "arrow@0.280" }, {} },
    { "re-entering within the exit delay cancels the exit",
        { { 0.0, Op::enter, 1 }, { 0.10, Op::leave, 1 }, { 0.14, Op::enter, 1 } }, 1.0, { "hand@0.000" }, { 1 } },
    { "a control disabled or removed while hovered gives up at once", { { 0.0, Op::enter, 1 }, { 0.10, Op::end, 1 } },
        1.0, { "hand@0.000", "arrow@0.130" }, {} },
    { "ending one claim while another holds keeps the hand",
        { { 0.0, Op::enter, 1 }, { 0.0, Op::enter, 2 }, { 0.10, Op::end, 1 } }, 1.0, { "hand@0.000" }, { 2 } },
    { "reset while an exit is pending: the exit never runs, a later entry starts afresh",
        { { 0.0, Op::enter, 1 }, { 0.01, Op::leave, 1 }, { 0.02, Op::reset }, { 0.5, Op::enter, 2 } }, 1.0,
        { "hand@0.000", "arrow@0.020", "hand@0.500" }, { 2 } },
    { "flush then refresh with nothing re-entering shows the arrow 0.03 s later",
        { { 0.0, Op::enter, 1 }, { 0.01, Op::leave, 1 }, { 0.02, Op::flush }, { 0.02, Op::refresh } }, 1.0,
        { "hand@0.000", "arrow@0.050" }, {} },
    { "flush, a synthetic re-entry, then refresh keeps the hand",
        { { 0.0, Op::enter, 1 }, { 0.01, Op::leave, 1 }, { 0.02, Op::flush }, { 0.02, Op::enter, 1 },
            { 0.02, Op::refresh } },
        1.0, { "hand@0.000" }, { 1 } },
    { "an entry cancels a pending arrow", { { 0.0, Op::enter, 1 }, { 0.10, Op::leave, 1 }, { 0.16, Op::enter, 2 } },
        1.0, { "hand@0.000" }, { 2 } },
};

}

TEST(PointingHandCursorTest, TimingTable)
{
    // Every case builds its own scheduler, sink and coordinator, so no timer or claim carries from
    // one case into the next.
    for (const TimingCase& c : timingCases) {
        SCOPED_TRACE(c.name);
        FakeCursorScheduler scheduler;
        RecordingCursorSink sink(scheduler);
        PointingHandCursorCoordinator coordinator(scheduler, sink);
        for (const Step& step : c.steps) {
            // Advances by the gap from now; for the case that leaves the last control, the clock
            // goes 0 to 0.20 for the leave, then the run-out to 1.0 fires the exit at 0.25 and the
            // arrow at 0.28.
            scheduler.advance(step.at - scheduler.now());
            apply(coordinator, step);
        }
        scheduler.advance(c.runUntil - scheduler.now());
        EXPECT_EQ(sink.changes(), c.changes);
        const std::set<HoverToken> active(coordinator.activeTokens().begin(), coordinator.activeTokens().end());
        EXPECT_EQ(active, c.activeAfter);
        // Nothing may still be scheduled at runUntil: a leftover exit or arrow reset means a timer
        // was neither cancelled nor fired.
        EXPECT_EQ(scheduler.pending(), 0U);
    }
}

TEST(PointingHandCursorTest, ALeavingTokenKeepsClaimingUntilItsExitRuns)
{
    FakeCursorScheduler scheduler;
    RecordingCursorSink sink(scheduler);
    PointingHandCursorCoordinator coordinator(scheduler, sink);
    // Both calls happen at time 0, so the exit is due at exactly 0.05 s and the arrow 0.03 s after
    // that.
    coordinator.setHovering(true, 1);
    coordinator.setHovering(false, 1);
    // At 0.049 s the exit has not run: the leaving token still counts as active and its exit is
    // pending.
    scheduler.advance(0.049);
    EXPECT_EQ(coordinator.activeTokens().count(1), 1U);
    EXPECT_TRUE(coordinator.hasPendingExit(1));
    // Now 0.051 s: the exit has run and removed the token, and an arrow reset is scheduled while
    // the hand still shows.
    scheduler.advance(0.002);
    EXPECT_EQ(coordinator.activeTokens().count(1), 0U);
    EXPECT_TRUE(coordinator.hasPendingReset());
    EXPECT_EQ(sink.current(), QStringLiteral("hand"));
    // Now 0.081 s, past 0.05 + 0.03 = 0.08, so the arrow is back.
    scheduler.advance(0.03);
    EXPECT_EQ(sink.current(), QStringLiteral("arrow"));
}

TEST(PointingHandCursorTest, TokensAreUniqueAndIncreasing)
{
    // Only consecutive values from two calls in a row are assumed, with no start beyond at least
    // 1.
    const HoverToken first = PointingHandCursor::nextToken();
    const HoverToken second = PointingHandCursor::nextToken();
    EXPECT_GE(first, 1U);
    EXPECT_EQ(second, first + 1);
    QWidget a;
    QWidget b;
    auto* ma = new PointingHandCursorModifier(&a);
    auto* mb = new PointingHandCursorModifier(&b);
    EXPECT_NE(ma->token(), mb->token());
    // The modifiers draw their tokens after the two direct calls, so both come out above second.
    EXPECT_GT(ma->token(), second);
}

TEST(PointingHandCursorTest, ModifierClaimsOnlyWhileEnabledAndShown)
{
    FakeCursorScheduler scheduler;
    RecordingCursorSink sink(scheduler);
    PointingHandCursorCoordinator coordinator(scheduler, sink);
    QWidget window;
    auto* control = new QWidget(&window);
    // The coordinator is passed explicitly, so the modifier's claims go to the fake scheduler and
    // sink rather than the shared coordinator.
    auto* modifier = new PointingHandCursorModifier(control, &coordinator);
    // Showing the window makes the child visible, which the claim checks below depend on.
    window.show();
    const HoverToken token = modifier->token();

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers synchronously, so the claim is already made when it returns.
    QCoreApplication::sendEvent(control, &enter);
    EXPECT_EQ(coordinator.activeTokens().count(token), 1U);
    EXPECT_EQ(sink.current(), QStringLiteral("hand"));

    // Disabled while hovered: the claim goes at once, no exit delay.
    control->setEnabled(false);
    EXPECT_EQ(coordinator.activeTokens().count(token), 0U);
    EXPECT_FALSE(coordinator.hasPendingExit(token));

    // A disabled control never claims.
    QCoreApplication::sendEvent(control, &enter);
    EXPECT_EQ(coordinator.activeTokens().count(token), 0U);
    // 0.1 s on the fake clock covers the 0.03 s arrow delay that follows the immediate drop.
    scheduler.advance(0.1);
    EXPECT_EQ(sink.current(), QStringLiteral("arrow"));

    // Hidden while hovered gives up too.
    control->setEnabled(true);
    QCoreApplication::sendEvent(control, &enter);
    EXPECT_EQ(coordinator.activeTokens().count(token), 1U);
    // Hiding while hovered drops the claim synchronously, just as disabling did.
    control->hide();
    EXPECT_EQ(coordinator.activeTokens().count(token), 0U);
}

TEST(PointingHandCursorTest, SharedCoordinatorDrivesTheOverrideCursorOnRealTimers)
{
    // No coordinator is passed: these static calls go to the shared one, which runs on real Qt
    // timers and sets the application override cursor.
    const HoverToken token = PointingHandCursor::nextToken();
    PointingHandCursor::setHovering(true, token);
    // ASSERT stops the test here, so shape() is never called on a null cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    PointingHandCursor::setHovering(false, token);
    // Right after the leave the token still claims, since its exit waits out the delay.
    EXPECT_EQ(PointingHandCursor::activeTokens().count(token), 1U);

    QElapsedTimer timer;
    timer.start();
    // Pumps events in slices of at most 10 ms until the override cursor is gone or two seconds
    // pass.
    while (QGuiApplication::overrideCursor() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // 70 ms is just under the 80 ms the two delays add up to, so timer slack passes while an early
    // arrow still fails.
    EXPECT_GE(timer.elapsed(), 70) << "the arrow came back before the exit and reset delays";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(PointingHandCursor::activeTokens().empty());
}
