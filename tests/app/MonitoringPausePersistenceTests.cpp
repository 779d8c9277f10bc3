/*
 * Tests that MonitoringPausePersistence saves and loads a pause flag plus an optional end time
 * through UserDefaults under activeKey and untilKey. TempXdgDirs gives each test its own empty
 * settings location, so loading with nothing saved reads as not paused with no end time.
 */
#include "model/UserDefaults.h"
#include "services/MonitoringPausePersistence.h"
#include "support/AppPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(MonitoringPausePersistenceTest, RoundTripsAndClearsTheEndTime)
{
    using MonitoringPausePersistence::State;
    TempXdgDirs dirs;
    EXPECT_EQ(MonitoringPausePersistence::load(), (State { false, std::nullopt }));

    // A fractional second shows the end time round-trips exactly.
    const Date until = Date::fromReference(800'000'000.5);
    MonitoringPausePersistence::save(true, until);
    EXPECT_EQ(MonitoringPausePersistence::load(), (State { true, until }));

    // An open-ended pause after a timed one leaves no stale end time behind.
    MonitoringPausePersistence::save(true, std::nullopt);
    EXPECT_EQ(MonitoringPausePersistence::load(), (State { true, std::nullopt }));
    EXPECT_FALSE(UserDefaults::standard().contains(MonitoringPausePersistence::untilKey));

    MonitoringPausePersistence::save(false, std::nullopt);
    EXPECT_EQ(MonitoringPausePersistence::load(), (State { false, std::nullopt }));
}

TEST(MonitoringPausePersistenceTest, AValueOfAnotherTypeUnderTheDateKeyReadsAsNoDate)
{
    TempXdgDirs dirs;
    UserDefaults::standard().setBool(MonitoringPausePersistence::activeKey, true);
    // Storing a double rather than a date under untilKey makes load drop the end time while still
    // reading the flag.
    UserDefaults::standard().setDouble(MonitoringPausePersistence::untilKey, 12.5);
    const auto state = MonitoringPausePersistence::load();
    EXPECT_TRUE(state.isActive);
    EXPECT_FALSE(state.pausedUntil);
}
