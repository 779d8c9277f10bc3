/*
 * Tests AppWeatherService, whose cached context stays empty while each refresh stamps lastFetch
 * with the clock's current time and runs its completion.
 */
#include "services/AppWeatherService.h"

#include "support/DatePrinter.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace {

TEST(AppWeatherServiceTest, TheSlotStaysEmptyAndEveryRefreshRestampsIt)
{
    const Date start = Date::fromReference(800'000'000);
    ManualClock clock(start);
    AppWeatherService service(clock);
    EXPECT_EQ(service.cachedContext(), std::nullopt);
    EXPECT_EQ(service.lastFetch(), std::nullopt);

    // With nothing cached there is never a fresh answer to keep, whatever the 1800 s window says.
    const double steps[] = { 0, 10, 1799, 1800, 7200 };
    int completions = 0;
    for (double step : steps) {
        SCOPED_TRACE(step);
        // advance adds to the clock, so the refreshes happen at 0, 10, 1809, 3609 and 10809 s
        // after start, on both sides of the 1800 s window.
        clock.advance(step);
        service.refresh([&] { ++completions; });
        EXPECT_EQ(service.cachedContext(), std::nullopt);
        EXPECT_EQ(service.lastFetch(), clock.now());
    }
    EXPECT_EQ(completions, int(std::size(steps)));
    EXPECT_EQ(AppWeatherService::cacheDuration, 1800);
}

}
