#include "sensing/ActivityTrace.h"
#include "support/DatePrinter.h"
#include "support/QtPrinters.h"
#include "support/SensingRig.h"
#include "support/TestEnvironment.h"
#include "support/WorkdayFixture.h"

#include <gtest/gtest.h>
#include <map>

using WorkdayFixture::at;

TEST(WorkdayTraceTest, FixtureReadsCleanlyAndHoldsTheDay)
{
    ScopedTimeZone zone(WorkdayFixture::timeZone);
    const ActivityTrace& trace = WorkdayFixture::trace();
    ASSERT_TRUE(trace.issues().empty()) << trace.issues().front().line << ": "
                                        << trace.issues().front().message.toStdString();
    EXPECT_EQ(trace.startTime(), at(9, 0));
    EXPECT_EQ(trace.endTime(), at(17, 0));

    // What the real activity monitor makes of it at a few moments of the day.
    SensingRig rig(at(9, 0));
    std::map<Date, ActivitySnapshot> seen;
    const Date moments[] = { at(10, 0), at(10, 20), at(11, 40), at(12, 30), at(13, 30), at(15, 0), at(16, 30) };
    ActivityTracePlayer player = rig.player(trace);
    rig.monitor.start();
    std::optional<double> restAfterLunch;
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
