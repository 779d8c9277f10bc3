/*
 * Table tests for three sensing rules. IdleInputGate takes one idle reading at a time and keeps
 * its recent flag and latched threshold between calls. EngagementEvaluator maps a set of inputs to
 * an active and a passive flag. PassiveFocusTracker measures focus from the latest of session
 * start, last break and anchor. Every row carries a label that SCOPED_TRACE attaches to any
 * failure.
 */
#include "sensing/EngagementEvaluator.h"
#include "sensing/IdleInputGate.h"
#include "sensing/PassiveFocusTracker.h"

#include <gtest/gtest.h>

namespace {

// Each step feeds the gate once; the gate carries over from step to step.
struct GateStep {
    double secondsSinceInput;
    double threshold;
    bool recent;
    double latched;
};

// The gate is taken by value, so each test starts from the gate it passes in and every step sees
// the state the previous step left.
void runGate(IdleInputGate gate, std::initializer_list<GateStep> steps)
{
    int index = 0;
    for (const GateStep& step : steps) {
        SCOPED_TRACE(
            testing::Message() << "step " << index++ << ": s=" << step.secondsSinceInput << " T=" << step.threshold);
        EXPECT_EQ(gate.update(step.secondsSinceInput, step.threshold), step.recent);
        EXPECT_EQ(gate.isRecent, step.recent);
        EXPECT_DOUBLE_EQ(gate.latchedThreshold, step.latched);
    }
}

TEST(IdleInputGate, HoldsTwentySecondsPastTheLatchedThreshold)
{
    // Recent below the 60 s threshold, then held until 60 + 20 = 80; after dropping, 70 is still
    // not recent, because turning recent again needs a reading below the threshold itself.
    runGate({}, { { 59.9, 60, true, 60 }, { 79.9, 60, true, 60 }, { 80, 60, false, 60 }, { 70, 60, false, 60 } });
}

TEST(IdleInputGate, WebAppRaisesTheLatchUntilTheStretchEnds)
{
    // Starting recent with a 60 s latch, a 90 s threshold raises the latch; the later 60 s
    // threshold does not lower it while recent, so 105 stays recent and 110 = 90 + 20 drops.
    runGate({ true, 60 }, { { 75, 90, true, 90 }, { 105, 60, true, 90 }, { 110, 60, false, 90 } });
}

TEST(IdleInputGate, RisingEdgeUsesThePresentThresholdNotAnOldLatch)
{
    // While not recent the old 90 s latch is ignored: 70 stays not recent, and 59, below the
    // present 60 s, turns recent and latches 60.
    runGate({ false, 90 }, { { 70, 60, false, 90 }, { 59, 60, true, 60 } });
}

TEST(EngagementEvaluator, Cases)
{
    using Inputs = EngagementEvaluator::Inputs;
    struct {
        const char* name;
        Inputs inputs;
        bool active;
        bool passive;
    } const cases[] = {
        { "locked", { .locked = true, .recent = true, .isWorkApp = true, .workStretch = 60 }, false, false },
        { "asleep", { .sleeping = true, .recent = true, .isWorkApp = true, .workStretch = 60 }, false, false },
        { "no stretch, not recent", { .recent = false }, false, false },
        { "no stretch, recent", { .recent = true, .wasPassive = true }, true, false },
        { "reading an hour", { .isWorkApp = true, .workStretch = 3600 }, true, true },
        { "past the cap", { .isWorkApp = true, .workStretch = 7300 }, false, false },
        { "past the cap, already passive", { .isWorkApp = true, .workStretch = 7300, .wasPassive = true }, true, true },
        { "past the extended cap", { .isWorkApp = true, .workStretch = 7500, .wasPassive = true }, false, false },
        { "fresh input keeps passive", { .recent = true, .isWorkApp = true, .workStretch = 600, .wasPassive = true },
            true, true },
        { "input stretch of 45 s ends passive",
            { .recent = true, .isWorkApp = true, .workStretch = 600, .wasPassive = true, .shortStretch = false }, true,
            false },
        { "recent, not passive before", { .recent = true, .isWorkApp = true, .workStretch = 600 }, true, false },
        { "utility app in an open stretch", { .recent = true, .isWorkApp = false, .workStretch = 600 }, true, false },
        { "utility app, not recent", { .isWorkApp = false, .workStretch = 600, .wasPassive = true }, false, false },
    };
    EngagementEvaluator evaluator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = evaluator.evaluate(c.inputs);
        EXPECT_EQ(result.isUserActive, c.active);
        EXPECT_EQ(result.isPassivelyPresent, c.passive);
    }
}

TEST(PassiveFocusTracker, FocusSeconds)
{
    const Date nine = Date::fromReference(9 * 3600);
    // Turns a time of day into a Date, counting from nine o'clock at reference 9 * 3600.
    auto time = [&](int hour, int minute) { return nine + (hour - 9) * 3600.0 + minute * 60.0; };
    struct {
        const char* name;
        std::optional<Date> sessionStart;
        Date lastBreak;
        std::optional<Date> anchor;
        double expected;
    } const cases[] = {
        { "break after session start", time(9, 0), time(9, 30), std::nullopt, 1800 },
        { "anchor after the break", time(9, 0), time(9, 30), time(9, 45), 900 },
        { "anchor at the break", time(9, 0), time(9, 30), time(9, 30), 1800 },
        { "anchor before the break", time(9, 0), time(9, 30), time(9, 15), 1800 },
        { "session after the break", time(9, 40), time(9, 30), std::nullopt, 1200 },
        { "no session", std::nullopt, time(9, 30), time(9, 45), 0 },
        { "break after now", time(9, 0), time(10, 30), std::nullopt, 0 },
    };
    PassiveFocusTracker tracker;
    tracker.accumulatedPassiveSeconds = 500; // plays no part
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(tracker.focusSeconds(c.sessionStart, c.lastBreak, c.anchor, time(10, 0)), c.expected);
    }
}

}
