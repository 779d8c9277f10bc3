/*
 * Checks how the weekly reflection card words and draws a week of focus: day-period names,
 * duration wording, the summary line, the seven day bars and the longest-session caption. The week
 * helper fills the model's metrics directly, one bucket per day from Thursday 12 to Wednesday 18
 * March. Bars are then drawn against a fixed today of 18 March at 16:00, under a fixed locale and
 * time zone. The last test goes through the statistics service on a stored fixture instead,
 * covering metrics built from saved rows.
 */
#include "design/Palette.h"
#include "history/HistoryFixture.h"
#include "history/WeeklyReflectionModel.h"
#include "model/L10n.h"
#include "persistence/StatisticsService.h"
#include "persistence/StoredFocusSession.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using Emphasis = WeeklyReflectionModel::BarEmphasis;

class WeeklyReflectionTest : public testing::Test {
protected:
    void SetUp() override { L10n::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    static Date local(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return HistoryFixture::local(year, month, day, hour, minute);
    }

    // A week ending on Wednesday 18 March with the given focus per day, oldest first.
    static WeeklyReflectionModel week(std::initializer_list<double> seconds)
    {
        WeeklyReflectionModel model;
        int offset = 0;
        for (const double value : seconds) {
            // Day 12 + offset moves forward one calendar day per value, so seven values end on the
            // fixed today. The running total is summed alongside so it matches the buckets.
            model.metrics.dailyFocus.push_back(DailyFocusBucket { local(2026, 3, 12 + offset), value });
            model.metrics.totalFocusSeconds += value;
            ++offset;
        }
        model.metrics.sessionCount = 1;
        return model;
    }

    static std::vector<Emphasis> emphases(const std::vector<WeeklyReflectionModel::Bar>& bars)
    {
        std::vector<Emphasis> result;
        for (const auto& bar : bars)
            result.push_back(bar.emphasis);
        return result;
    }

    ScopedTimeZone m_zone { "Europe/Berlin" };
    const Date today = local(2026, 3, 18, 16);
};

}

TEST_F(WeeklyReflectionTest, DayPeriodBoundaries)
{
    // Periods: 5–11 morning, 12–16 afternoon, 17–21 evening, and 22 through 4 night. Each hour is
    // checked at :00 and :59, so the whole hour falls in one period.
    const std::pair<int, const char*> cases[]
        = { { 0, "night" }, { 4, "night" }, { 5, "morning" }, { 11, "morning" }, { 12, "afternoon" },
              { 16, "afternoon" }, { 17, "evening" }, { 21, "evening" }, { 22, "night" }, { 23, "night" } };
    for (const auto& [hour, period] : cases) {
        EXPECT_EQ(WeeklyReflectionModel::dayPeriod(local(2026, 3, 18, hour)), QString::fromUtf8(period)) << hour;
        EXPECT_EQ(WeeklyReflectionModel::dayPeriod(local(2026, 3, 18, hour, 59)), QString::fromUtf8(period)) << hour;
    }
}

TEST_F(WeeklyReflectionTest, DurationWording)
{
    // Partial minutes are dropped: 0.4 s reads "0m", 5100.4 s is "1h 25m", and 3659 s reads "1h"
    // with no zero-minute part.
    const std::pair<double, const char*> cases[] = { { 0, "0m" }, { 0.4, "0m" }, { 2700, "45m" }, { 3600, "1h" },
        { 12000, "3h 20m" }, { 5100.4, "1h 25m" }, { 3659, "1h" } };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(WeeklyReflectionModel::durationWording(seconds), QString::fromUtf8(text)) << seconds;
}

TEST_F(WeeklyReflectionTest, SummaryLine)
{
    struct Case {
        int breaks;
        int days;
        const char* line;
    };
    // A zero count of breaks or days leaves its part out, and a count of one is singular.
    const Case cases[] = { { 0, 0, "deep focus" }, { 1, 1, "deep focus · 1 break · 1 day" },
        { 3, 1, "deep focus · 3 breaks · 1 day" }, { 0, 2, "deep focus · 2 days" } };
    for (const Case& c : cases) {
        WeeklyReflectionModel model;
        model.metrics.breaksTaken = c.breaks;
        model.metrics.activeDays = c.days;
        EXPECT_EQ(model.summaryLine(), QString::fromUtf8(c.line));
    }
}

TEST_F(WeeklyReflectionTest, BarsScaleToTheBestDayWithFloorsForSmallAndEmptyDays)
{
    // The best day, 7200 s, gets the full 36 points and the others scale from it, so 3600 s gives
    // 18. 36 s would scale to 0.18 points but is lifted to a 6-point floor, and a day with no
    // focus gets 3.
    const auto bars = week({ 0, 3600, 36, 7200, 7200, 0, 1800 }).bars(today);
    ASSERT_EQ(bars.size(), 7U);
    EXPECT_EQ(bars[0].height, 3);
    EXPECT_EQ(bars[1].height, 18);
    // 0.5 % of the best day still shows a 6-point bar.
    EXPECT_EQ(bars[2].height, 6);
    EXPECT_EQ(bars[3].height, 36);
    // Of two equal best days only the older is the peak.
    EXPECT_EQ(emphases(bars),
        (std::vector { Emphasis::empty, Emphasis::other, Emphasis::other, Emphasis::peak, Emphasis::other,
            Emphasis::empty, Emphasis::today }));
    // Colour follows emphasis: the peak uses the full focused colour, today 0.55 opacity, other
    // days 0.32, and empty days tertiary text at 0.18.
    EXPECT_EQ(bars[3].color, Palette::focused());
    EXPECT_EQ(bars[6].color, withOpacity(Palette::focused(), 0.55));
    EXPECT_EQ(bars[1].color, withOpacity(Palette::focused(), 0.32));
    EXPECT_EQ(bars[0].color, withOpacity(Palette::textTertiary(), 0.18));
    // Bar 0 is Thursday 12 March and bar 6 is Wednesday 18 March, hence "T" and "W".
    EXPECT_EQ(bars[0].weekdayLetter, QStringLiteral("T"));
    EXPECT_EQ(bars[6].weekdayLetter, QStringLiteral("W"));
}

TEST_F(WeeklyReflectionTest, TodayAsTheBestDayIsDrawnAsThePeak)
{
    // When today holds the best total it is drawn as the peak instead of with today's emphasis,
    // and the day before, at half the focus, gets half the height.
    const auto bars = week({ 0, 0, 0, 0, 0, 600, 1200 }).bars(today);
    EXPECT_EQ(bars[6].emphasis, Emphasis::peak);
    EXPECT_EQ(bars[6].height, 36);
    EXPECT_EQ(bars[5].height, 18);
}

TEST_F(WeeklyReflectionTest, LongestSessionCaptionNeedsTwoMinutes)
{
    WeeklyReflectionModel model;
    // No session gives no caption, 119 s is still too short, and 120 s is the first length
    // captioned.
    EXPECT_FALSE(model.longestSessionCaption());
    model.longestSession = std::make_shared<StoredFocusSession>(QUuid::createUuid(), local(2026, 3, 17, 11, 59),
        std::nullopt, QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), 119, 50, AppCategory::deepWork);
    EXPECT_FALSE(model.longestSessionCaption());
    model.longestSession->durationSeconds = 120;
    // The weekday and day period come from the session's start, 11:59 on Tuesday.
    EXPECT_EQ(model.longestSessionCaption(), QStringLiteral("Tuesday morning ran longest — 2m of Xcode."));
    model.longestSession->durationSeconds = 5100;
    model.longestSession->startedAt = local(2026, 3, 17, 22);
    EXPECT_EQ(model.longestSessionCaption(), QStringLiteral("Tuesday night ran longest — 1h 25m of Xcode."));
}

TEST_F(WeeklyReflectionTest, BreaksWithoutFocusShowTheCardWithAZeroTotalAndNoPeak)
{
    HistoryFixture store;
    EXPECT_TRUE(WeeklyReflectionModel {}.isEmpty());
    store.addRecovery(HistoryFixture::Recovery { local(2026, 3, 18, 9) });
    store.save();
    auto result = StatisticsService::weeklyMetrics(store.context(), store.clock());
    // One stored break and no focus make the card non-empty, with a zero total and every bar at
    // the empty floor, since no day has focus to be a peak.
    WeeklyReflectionModel model { result.metrics, result.longestSession };
    EXPECT_FALSE(model.isEmpty());
    EXPECT_EQ(model.totalText(), QStringLiteral("0m"));
    for (const auto& bar : model.bars(today)) {
        EXPECT_EQ(bar.emphasis, Emphasis::empty);
        EXPECT_EQ(bar.height, 3);
    }
}
