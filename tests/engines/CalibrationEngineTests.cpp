/*
 * Table-driven checks of CalibrationEngine::adjustment across the boundaries of the
 * snooze-and-dismiss share, the accepted count and the reflection shares, plus a check that the
 * sample minimums come from the constructor. PrintTo makes gtest print adjustments readably in
 * failure messages.
 */
#include "engines/CalibrationEngine.h"

#include <gtest/gtest.h>
#include <ostream>

// Has external linkage so CalibrationServiceTests.cpp can declare and reuse it.
void PrintTo(const CalibrationAdjustment& adjustment, std::ostream* os)
{
    *os << "{offset " << adjustment.thresholdOffset << ", delay " << adjustment.triggerDelayMinutes
        << " min, confidence " << adjustment.confidence << '}';
}

// Worked case "share 0.6": 4 snoozed + 2 dismissed of 10 delivered gives 0.6 and +8 / +12, and the
// confidence is 10/20 = 0.5. "Largest offset" adds the prompt step (+8 / +12 for a share of 1) to
// the better-reflection step (+2 / +3), giving +10 / +15. "Smallest" adds -2 / -3 to -5 / -8,
// giving -7 / -11.
TEST(CalibrationEngineTest, AdjustsToPromptAnswersAndReflections)
{
    struct Case {
        const char* label;
        CalibrationSamples samples; // delivered, accepted, snoozed, dismissed, better, same, worse
        CalibrationAdjustment expected;
    };
    // Confidence values are quotients of small integers by 20 or 10, exact to the last bit when
    // computed as a double division, so they are compared exactly.
    const Case cases[] = {
        { "no evidence", { 0, 0, 0, 0, 0, 0, 0 }, { 0, 0, 0.0 } },
        { "5 prompts and 2 reflections are too few", { 5, 0, 5, 0, 2, 0, 0 }, { 0, 0, 0.0 } },
        { "share 0.6", { 10, 0, 4, 2, 0, 0, 0 }, { 8, 12, 0.5 } },
        { "share exactly 0.55", { 20, 0, 6, 5, 0, 0, 0 }, { 8, 12, 1.0 } },
        { "share just under 0.55", { 40, 0, 21, 0, 0, 0, 0 }, { 4, 6, 1.0 } },
        { "share exactly 0.35", { 20, 0, 7, 0, 0, 0, 0 }, { 4, 6, 1.0 } },
        { "share just under 0.35", { 40, 0, 13, 0, 0, 0, 0 }, { 0, 0, 1.0 } },
        { "share just over 0.15", { 40, 9, 7, 0, 0, 0, 0 }, { 0, 0, 1.0 } },
        { "share exactly 0.15, 3 accepted", { 20, 3, 2, 1, 0, 0, 0 }, { -2, -3, 1.0 } },
        { "share exactly 0.15, 2 accepted", { 20, 2, 2, 1, 0, 0, 0 }, { 0, 0, 1.0 } },
        { "share 0.1, 5 accepted", { 20, 5, 1, 1, 0, 0, 0 }, { -2, -3, 1.0 } },
        { "share 0.1, 2 accepted", { 20, 2, 1, 1, 0, 0, 0 }, { 0, 0, 1.0 } },
        { "share above 1", { 6, 0, 6, 6, 0, 0, 0 }, { 8, 12, 0.3 } },
        { "4 prompts, mostly worse", { 4, 0, 4, 0, 2, 1, 3 }, { -5, -8, 0.6 } },
        { "worse share exactly 0.45", { 0, 0, 0, 0, 11, 0, 9 }, { -5, -8, 1.0 } },
        { "worse share just under 0.45", { 0, 0, 0, 0, 12, 0, 9 }, { 0, 0, 1.0 } },
        { "better 0.6 and worse 0.2 exactly", { 0, 0, 0, 0, 3, 1, 1 }, { 2, 3, 0.5 } },
        { "better 0.6 but worse above 0.2", { 0, 0, 0, 0, 6, 0, 4 }, { 0, 0, 1.0 } },
        { "better just under 0.6", { 0, 0, 0, 0, 5, 4, 0 }, { 0, 0, 0.9 } },
        { "both steps cancel out", { 6, 3, 0, 0, 7, 2, 1 }, { 0, 0, 1.0 } },
        { "both steps add up", { 10, 0, 6, 0, 0, 0, 3 }, { 3, 4, 0.5 } },
        { "3 reflections, no prompt evidence", { 5, 0, 5, 0, 0, 3, 0 }, { 0, 0, 0.3 } },
        { "largest offset", { 6, 0, 6, 0, 3, 0, 0 }, { 10, 15, 0.3 } },
        { "smallest offset", { 6, 3, 0, 0, 0, 0, 3 }, { -7, -11, 0.3 } },
    };
    const CalibrationEngine engine;
    for (const Case& c : cases) {
        // SCOPED_TRACE puts the case label into any failure message from this iteration.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(engine.adjustment(c.samples), c.expected);
    }
}

TEST(CalibrationEngineTest, SampleMinimumsAreFields)
{
    // With the minimums raised to 10 and 5, the first sample has too few of both and gives zero.
    // In the second, 10 delivered with 8 snoozed counts (share 0.8, +8 / +12), while its 4
    // reflections still fall short.
    const CalibrationEngine strictEvidence { 10, 5 };
    EXPECT_EQ(strictEvidence.adjustment({ 8, 0, 8, 0, 0, 0, 4 }), CalibrationAdjustment::zero());
    EXPECT_EQ(strictEvidence.adjustment({ 10, 0, 8, 0, 0, 0, 4 }), (CalibrationAdjustment { 8, 12, 0.5 }));
}
