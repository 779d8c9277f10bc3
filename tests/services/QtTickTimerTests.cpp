/*
 * Checks a timer that calls its callback again and again until stopped, that a second start drops
 * the first callback, and that a callback may stop its own timer; each test pumps the Qt event
 * loop through runUntil, which gives up after two seconds.
 */
#include "services/QtTickTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until `done` holds or two seconds pass.
bool runUntil(const std::function<bool()>& done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Each turn waits at most 20 ms for events, so the two-second limit is checked often.
    while (!done() && elapsed.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

}

TEST(QtTickTimerTest, RepeatsUntilStoppedAndARestartReplacesTheCallback)
{
    QtTickTimer timer;
    int first = 0;
    timer.start(0.01, 0.0015, [&] { ++first; });
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(runUntil([&] { return first >= 3; }));

    int second = 0;
    timer.start(0.01, 0.0015, [&] { ++second; });
    // Taken after the restart, so any later rise in first would show the old callback still
    // firing.
    const int firstAtRestart = first;
    ASSERT_TRUE(runUntil([&] { return second >= 2; }));
    EXPECT_EQ(first, firstAtRestart);

    timer.stop();
    EXPECT_FALSE(timer.isActive());
    const int secondAtStop = second;
    // The condition never holds, so this pumps events for the full two seconds and gives a stale
    // firing every chance to show.
    runUntil([] { return false; });
    EXPECT_EQ(second, secondAtStop);
}

TEST(QtTickTimerTest, AFiringMayStopItsOwnTimer)
{
    QtTickTimer timer;
    int fired = 0;
    timer.start(0.01, 0.0015, [&] {
        ++fired;
        timer.stop();
    });
    ASSERT_TRUE(runUntil([&] { return fired == 1; }));
    EXPECT_FALSE(timer.isActive());
}
