#include "app/MeaningfulAppSwitches.h"
#include "support/DatePrinter.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const Date ten = Date::fromReference(800'000'000);

}

TEST(MeaningfulAppSwitchesTest, OnlyChangesOfWorkContextAreStamped)
{
    MeaningfulAppSwitches switches;
    switches.record(QStringLiteral("com.microsoft.VSCode"), ten);
    EXPECT_EQ(switches.count(), 0) << "the first application seen is no switch";
    switches.record(QStringLiteral("com.microsoft.VSCode"), ten + 1);
    switches.record(std::nullopt, ten + 2);
    EXPECT_EQ(switches.count(), 0);
    EXPECT_EQ(switches.previousForegroundBundleID(), QStringLiteral("com.microsoft.VSCode"));

    // Moving among work applications stays in context; leaving them for another application does not.
    switches.record(QStringLiteral("com.google.Chrome"), ten + 3);
    switches.record(QStringLiteral("com.tinyspeck.slackmacgap"), ten + 4);
    EXPECT_EQ(switches.count(), 0);
    switches.record(QStringLiteral("org.example.Mail"), ten + 5);
    EXPECT_EQ(switches.count(), 1);
    EXPECT_EQ(switches.timestamps().back(), ten + 5);
    EXPECT_EQ(switches.previousForegroundBundleID(), QStringLiteral("org.example.Mail"));
}

TEST(MeaningfulAppSwitchesTest, OldStampsCountUntilTheNextSwitch)
{
    MeaningfulAppSwitches switches;
    const QString apps[] = { "com.microsoft.VSCode", "org.example.Mail" };
    switches.record(apps[0], ten - 1);
    for (int i = 0; i < 4; ++i)
        switches.record(apps[(i + 1) % 2], ten + i);
    EXPECT_EQ(switches.count(), 4);

    // Two hours later nothing was trimmed yet; the next switch leaves only itself.
    const Date noon = ten + 7200;
    switches.record(apps[0], noon);
    EXPECT_EQ(switches.count(), 4) << "the same application as before is no switch";
    switches.record(apps[1], noon);
    EXPECT_EQ(switches.count(), 1);

    // A stamp exactly an hour old is dropped, one a second younger is kept.
    switches.record(apps[0], noon + 1);
    switches.record(apps[1], noon + 3600);
    EXPECT_EQ(switches.count(), 2);
    EXPECT_EQ(switches.timestamps().front(), noon + 1);
}
