/*
 * Checks the cognitive load engine step by step, from time-of-day bands through raw term scores,
 * rounding and clamping, boundaries per sensitivity preset and offset, levels with hysteresis, and
 * recovery choices. It ends with evaluate, which combines all of these into one snapshot.
 * CognitiveLoadInput values are written positionally, in the order given by the labels in
 * EachTermStopsAtItsCap.
 */
#include "engines/CognitiveLoadEngine.h"
#include "support/DomainPrinters.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Level = CognitiveLoadLevel;

// The other fields keep their defaults; the zero score expected for hour 9 shows that they add
// nothing.
CognitiveLoadInput atHour(int hour)
{
    CognitiveLoadInput input;
    input.hour = hour;
    return input;
}

CognitiveLoadInput everyTermAtCap(int hour)
{
    // Fields in order: focus stretch and focus today in seconds, typing and pointing per minute,
    // switches, minutes since break, and hour. Each value is at or beyond its cap, so the terms
    // give 45 + 25 + 12 + 8 + 10 + 20 = 120, and 23:00 adds 12, for 132.
    return CognitiveLoadInput { 5 * 3600, 5 * 3600, 30, 30, 10, 600, hour };
}

}

// Bands as pinned: night 0–4, morning 5–11, afternoon 12–16, evening 17–21, late evening 22–23.
// The first value of each adjustment matches the hour bias seen in rawScore (4 in the afternoon,
// 12 at 23:00). The late-evening second value of -6 matches the offset used for late evening at
// the end of the evaluate test.
TEST(TimeOfDayBucketTest, HoursFallIntoTheirBands)
{
    struct Case {
        int hour;
        TimeOfDayBucket bucket;
        TimeOfDayAdjustment adjustment;
    };
    const TimeOfDayAdjustment none { 0, 0, 0 };
    const TimeOfDayAdjustment afternoon { 4, 0, 0 };
    const TimeOfDayAdjustment evening { 6, 0, 0 };
    const TimeOfDayAdjustment lateEvening { 12, -6, 15 };
    const TimeOfDayAdjustment night { 10, -4, 10 };
    const Case cases[] = {
        { 0, TimeOfDayBucket::night, night },
        { 4, TimeOfDayBucket::night, night },
        { 5, TimeOfDayBucket::morning, none },
        { 11, TimeOfDayBucket::morning, none },
        { 12, TimeOfDayBucket::afternoon, afternoon },
        { 16, TimeOfDayBucket::afternoon, afternoon },
        { 17, TimeOfDayBucket::evening, evening },
        { 21, TimeOfDayBucket::evening, evening },
        { 22, TimeOfDayBucket::lateEvening, lateEvening },
        { 23, TimeOfDayBucket::lateEvening, lateEvening },
        // Out-of-range hours are never produced by a calendar; they fall through to night.
        { 24, TimeOfDayBucket::night, night },
        { -1, TimeOfDayBucket::night, night },
    };
    // All three entry points are checked for the same hour, so the bucket table, the adjustment
    // table and the engine's shortcut cannot drift apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        EXPECT_EQ(timeOfDayBucket(c.hour), c.bucket);
        EXPECT_EQ(adjustment(c.bucket), c.adjustment);
        EXPECT_EQ(CognitiveLoadEngine::timeOfDayAdjustment(c.hour), c.adjustment);
    }
}

// ScopedTimeZone fixes the local zone for this test, so localHour reads the hour in that zone
// rather than the machine's.
TEST(TimeOfDayBucketTest, DatesUseTheLocalHour)
{
    ScopedTimeZone zone("America/New_York");
    // 03:30 UTC is 22:30 of the previous evening in New York (EST, UTC-5).
    const Date lateUtcNight = Date::fromQDateTime(QDateTime(QDate(2026, 1, 15), QTime(3, 30), QTimeZone::utc()));
    EXPECT_EQ(localHour(lateUtcNight), 22);
    EXPECT_EQ(timeOfDayBucket(lateUtcNight), TimeOfDayBucket::lateEvening);
    // One second before 05:00 is still night and 05:00 exactly is morning, so band edges fall on
    // whole hours.
    EXPECT_EQ(timeOfDayBucket(ManualClock::localDate(2026, 7, 1, 4, 59, 59)), TimeOfDayBucket::night);
    EXPECT_EQ(timeOfDayBucket(ManualClock::localDate(2026, 7, 1, 5, 0, 0)), TimeOfDayBucket::morning);
}

// Each case switches on one term at hour 9, whose bias is zero. The pairs show each cap: stretch
// reaches 45 by 90 minutes, today reaches 25 by 10 hours, typing 12, pointing 8, switches 10 (3
// per switch below that), and minutes since break 20. Break minutes give 0 at 10 and 1 at 36.
TEST(CognitiveLoadEngineTest, EachTermStopsAtItsCap)
{
    struct Case {
        const char* label;
        CognitiveLoadInput input;
        double raw;
    };
    // Expected values worked out by hand from the term formulas; all are exact in binary except the
    // focus-stretch products, compared with EXPECT_DOUBLE_EQ.
    const Case cases[] = {
        { "focus stretch 10 min", { 600, 0, 0, 0, 0, 0, 9 }, 5.5 },
        { "focus stretch at 90 min", { 5400, 0, 0, 0, 0, 0, 9 }, 45 },
        { "focus today 1 h", { 0, 3600, 0, 0, 0, 0, 9 }, 12 },
        { "focus today 10 h", { 0, 36000, 0, 0, 0, 0, 9 }, 25 },
        { "typing 1/min", { 0, 0, 1, 0, 0, 0, 9 }, 6 },
        { "typing 3/min", { 0, 0, 3, 0, 0, 0, 9 }, 12 },
        { "pointing 1/min", { 0, 0, 0, 1, 0, 0, 9 }, 4 },
        { "pointing 3/min", { 0, 0, 0, 3, 0, 0, 9 }, 8 },
        { "3 switches", { 0, 0, 0, 0, 3, 0, 9 }, 9 },
        { "4 switches", { 0, 0, 0, 0, 4, 0, 9 }, 10 },
        { "36 min since break", { 0, 0, 0, 0, 0, 36, 9 }, 1 },
        { "10 min since break", { 0, 0, 0, 0, 0, 10, 9 }, 0 },
        { "150 min since break", { 0, 0, 0, 0, 0, 150, 9 }, 20 },
        { "600 min since break", { 0, 0, 0, 0, 0, 600, 9 }, 20 },
        { "afternoon bias", { 0, 0, 0, 0, 0, 0, 13 }, 4 },
        { "every term capped at 23:00", everyTermAtCap(23), 132 },
    };
    // EXPECT_DOUBLE_EQ tolerates a few units in the last place, which covers the inexact
    // focus-stretch products.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_DOUBLE_EQ(CognitiveLoadEngine::rawScore(c.input), c.raw);
    }
}

// Pointing at 0.125 per minute yields 0.5, which rounds up to 1, while 0.1 yields 0.4, which
// rounds to 0. Scores are then limited to 0..100. Negative inputs give 0, and a NaN input also
// gives 0 instead of spreading into the result.
TEST(CognitiveLoadEngineTest, ScoreIsLimitedAndRoundedHalfAwayFromZero)
{
    struct Case {
        const char* label;
        CognitiveLoadInput input;
        int score;
    };
    const Case cases[] = {
        { "nothing at 09:00", atHour(9), 0 },
        { "nothing at 23:00 is the bias alone", atHour(23), 12 },
        { "0.5 rounds up", { 0, 0, 0, 0.125, 0, 0, 9 }, 1 },
        { "0.4 rounds down", { 0, 0, 0, 0.1, 0, 0, 9 }, 0 },
        { "40.5 rounds up", { 0, 7200, 1, 2, 0.5, 36, 9 }, 41 },
        { "99.5 gives 100", { 5400, 36000, 3, 3, 3, 33, 9 }, 100 },
        { "98.5 gives 99", { 5400, 36000, 3, 3, 2, 45, 9 }, 99 },
        { "132 is limited to 100", everyTermAtCap(23), 100 },
        { "negative figures give 0", { -6000, -3600, 0, 0, 0, -60, 9 }, 0 },
        { "NaN gives 0", { std::nan(""), 0, 0, 0, 0, 0, 9 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CognitiveLoadEngine::score(c.input), c.score);
    }
}

// Balanced is 40/70/85, gentle adds 10/8/7, strict moves by -10/-10/-7, and the offset is added to
// all three. For example, gentle with -13 gives 50−13, 78−13 and 92−13, which is 37/65/79.
TEST(CognitiveLoadEngineTest, BoundariesFollowPresetAndOffset)
{
    struct Case {
        SensitivityPreset preset;
        int offset;
        LoadLevelBoundaries boundaries;
    };
    const Case cases[] = {
        { SensitivityPreset::gentle, 0, { 50, 78, 92 } },
        { SensitivityPreset::balanced, 0, { 40, 70, 85 } },
        { SensitivityPreset::strict, 0, { 30, 60, 78 } },
        { SensitivityPreset::balanced, -6, { 34, 64, 79 } },
        { SensitivityPreset::strict, 10, { 40, 70, 88 } },
        { SensitivityPreset::gentle, -13, { 37, 65, 79 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.preset) + " offset " + std::to_string(c.offset));
        EXPECT_EQ(CognitiveLoadEngine::boundaries(c.preset, c.offset), c.boundaries);
    }
}

// A score equal to a boundary keeps the lower level and one point above it moves up: with
// balanced, 40 is fresh and 41 focused. With offset -6, the lowered boundaries make 35 focused and
// 80 overloaded.
TEST(CognitiveLoadEngineTest, LevelsChangeJustAboveEachBoundary)
{
    struct Case {
        SensitivityPreset preset;
        int offset;
        int score;
        Level level;
    };
    const Case cases[] = {
        { SensitivityPreset::balanced, 0, 0, Level::fresh },
        { SensitivityPreset::balanced, 0, 40, Level::fresh },
        { SensitivityPreset::balanced, 0, 41, Level::focused },
        { SensitivityPreset::balanced, 0, 70, Level::focused },
        { SensitivityPreset::balanced, 0, 71, Level::fatigued },
        { SensitivityPreset::balanced, 0, 85, Level::fatigued },
        { SensitivityPreset::balanced, 0, 86, Level::overloaded },
        { SensitivityPreset::balanced, 0, 100, Level::overloaded },
        { SensitivityPreset::gentle, 0, 50, Level::fresh },
        { SensitivityPreset::gentle, 0, 93, Level::overloaded },
        { SensitivityPreset::strict, 0, 31, Level::focused },
        { SensitivityPreset::strict, 0, 79, Level::overloaded },
        { SensitivityPreset::balanced, -6, 35, Level::focused },
        { SensitivityPreset::balanced, -6, 80, Level::overloaded },
        { SensitivityPreset::balanced, 10, 50, Level::fresh },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.preset) + " offset " + std::to_string(c.offset) + " score "
            + std::to_string(c.score));
        EXPECT_EQ(CognitiveLoadEngine::level(c.score, CognitiveLoadEngine::boundaries(c.preset, c.offset)), c.level);
    }
}

// A falling score keeps the previous level while it stays above that level's boundary minus 5. For
// example, overloaded (boundary 85) holds at 81 and drops at 80. Rising takes effect at once, and
// with no previous level the plain level applies.
TEST(CognitiveLoadEngineTest, FallingLevelsHoldFivePointsBelowTheirBoundary)
{
    struct Case {
        std::optional<Level> previous;
        int score;
        Level level;
    };
    // Balanced, no offset: boundaries 40 / 70 / 85.
    const Case cases[] = {
        { Level::overloaded, 81, Level::overloaded },
        { Level::overloaded, 80, Level::fatigued },
        // Past the band the computed level stands, even two levels down.
        { Level::overloaded, 60, Level::focused },
        { Level::fatigued, 66, Level::fatigued },
        { Level::fatigued, 65, Level::focused },
        { Level::focused, 36, Level::focused },
        { Level::focused, 35, Level::fresh },
        { Level::fresh, 90, Level::overloaded },
        { Level::focused, 71, Level::fatigued },
        { std::nullopt, 36, Level::fresh },
    };
    const LoadLevelBoundaries boundaries = CognitiveLoadEngine::boundaries(SensitivityPreset::balanced, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.previous) + " score " + std::to_string(c.score));
        EXPECT_EQ(CognitiveLoadEngine::levelWithHysteresis(c.score, boundaries, c.previous), c.level);
    }
}

// Fatigued and overloaded always get a walk, and fresh gets nothing even after 200 minutes. A
// focused level gets a stretch from 45, 38 or 54 minutes for balanced, strict or gentle. If the
// previous recommendation was a stretch, it lasts down to 40, 34 or 48; a previous walk does not
// lower the threshold.
TEST(CognitiveLoadEngineTest, RecommendsWalkWhenTiredAndStretchAfterLongFocus)
{
    struct Case {
        SensitivityPreset preset;
        Level level;
        double focusMinutes;
        std::optional<RecoveryType> previous;
        std::optional<RecoveryType> expected;
    };
    const auto stretch = RecoveryType::stretch;
    const auto walk = RecoveryType::walk;
    const Case cases[] = {
        { SensitivityPreset::balanced, Level::fresh, 200, stretch, std::nullopt },
        { SensitivityPreset::balanced, Level::fatigued, 0, std::nullopt, walk },
        { SensitivityPreset::balanced, Level::overloaded, 0, stretch, walk },
        { SensitivityPreset::balanced, Level::focused, 44.9, std::nullopt, std::nullopt },
        { SensitivityPreset::balanced, Level::focused, 45, std::nullopt, stretch },
        { SensitivityPreset::balanced, Level::focused, 40, stretch, stretch },
        { SensitivityPreset::balanced, Level::focused, 39.9, stretch, std::nullopt },
        { SensitivityPreset::balanced, Level::focused, 44, walk, std::nullopt },
        { SensitivityPreset::strict, Level::focused, 38, std::nullopt, stretch },
        { SensitivityPreset::strict, Level::focused, 37.9, std::nullopt, std::nullopt },
        { SensitivityPreset::strict, Level::focused, 34, stretch, stretch },
        { SensitivityPreset::strict, Level::focused, 33.9, stretch, std::nullopt },
        { SensitivityPreset::gentle, Level::focused, 54, std::nullopt, stretch },
        { SensitivityPreset::gentle, Level::focused, 53.9, std::nullopt, std::nullopt },
        { SensitivityPreset::gentle, Level::focused, 48, stretch, stretch },
        { SensitivityPreset::gentle, Level::focused, 47.9, stretch, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.preset) + " " + testing::PrintToString(c.level) + " "
            + std::to_string(c.focusMinutes) + " min after " + testing::PrintToString(c.previous));
        // The table is in minutes but recommendedRecovery takes seconds, hence the multiplication
        // by 60.
        EXPECT_EQ(
            CognitiveLoadEngine::recommendedRecovery(c.level, c.focusMinutes * 60, c.preset, c.previous), c.expected);
    }
}

TEST(CognitiveLoadEngineTest, EvaluateCombinesScoreLevelRecommendationAndMessage)
{
    const CognitiveLoadEngine engine;

    // At 23:00 the bias alone gives 12, yet with offset 0 that is still fresh; the snapshot's last
    // field is the level's display name.
    EXPECT_EQ(engine.evaluate(atHour(9), SensitivityPreset::balanced, 0, std::nullopt, std::nullopt),
        (CognitiveLoadSnapshot { 0, Level::fresh, std::nullopt, "Fresh" }));
    EXPECT_EQ(engine.evaluate(atHour(23), SensitivityPreset::balanced, 0, std::nullopt, std::nullopt),
        (CognitiveLoadSnapshot { 12, Level::fresh, std::nullopt, "Fresh" }));
    // Score 100 is above gentle's top boundary of 92, so the result is overloaded with a walk even
    // though the previous level was fresh, because rising is never delayed.
    EXPECT_EQ(engine.evaluate(everyTermAtCap(23), SensitivityPreset::gentle, 0, Level::fresh, std::nullopt),
        (CognitiveLoadSnapshot { 100, Level::overloaded, RecoveryType::walk, "Overloaded" }));

    // 46 minutes of focus (25.3) and an hour today (12) at 10:00: score 37, fresh by itself, but held
    // at focused by the previous level, and focused long enough for a stretch.
    const CognitiveLoadInput held { 46 * 60, 3600, 0, 0, 0, 0, 10 };
    // 37 lies above the focused boundary minus 5 (35), so the previous focused level holds, and 46
    // minutes is past the balanced stretch threshold of 45.
    EXPECT_EQ(engine.evaluate(held, SensitivityPreset::balanced, 0, Level::focused, std::nullopt),
        (CognitiveLoadSnapshot { 37, Level::focused, RecoveryType::stretch, "Focused" }));
    // Without a previous level the same score is fresh, and fresh gets no recommendation, so the
    // 46 minutes earn no stretch.
    EXPECT_EQ(engine.evaluate(held, SensitivityPreset::balanced, 0, std::nullopt, std::nullopt),
        (CognitiveLoadSnapshot { 37, Level::fresh, std::nullopt, "Fresh" }));

    // The late-evening shift lowers the boundaries: 37 is focused with offset -6 (boundary 34).
    EXPECT_EQ(engine.evaluate(held, SensitivityPreset::balanced, -6, std::nullopt, std::nullopt).level, Level::focused);
}
