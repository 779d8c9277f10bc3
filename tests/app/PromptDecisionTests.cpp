/*
 * Tests PromptDecision, a set of pure functions that decide when a recovery prompt is due and what
 * it says. Thresholds per trigger level are scaled by the sensitivity preset;
 * effectiveFocusSeconds folds cycle time, passive time, put-offs, calibration delay and late-hour
 * credit into one figure; dueLevel turns that figure, in minutes, into the highest reached level
 * not yet fired; and isGateOpen says whether any prompt may appear. A prompt built by makePrompt
 * can then be reshaped by adaptedForMeeting or adaptedForWeather, each returning nullopt when it
 * does not apply. The last tests cover the return grace window, recovery score decay and which
 * load snapshots are worth publishing.
 */
#include "app/PromptDecision.h"
#include "engines/MessagingEngine.h"
#include "support/DatePrinter.h"
#include "support/DomainPrinters.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Minutes to seconds: minutes(45) is 2700.
constexpr double minutes(double value)
{
    return value * 60;
}

RecoveryPrompt promptOf(RecoveryTriggerLevel level)
{
    // One fixed composition with a single featured app at 42 minutes, so every prompt differs only
    // by level and a fresh id.
    PromptComposition composition { "Title", "Message", QStringLiteral("42 min in VS Code"),
        { { "com.microsoft.VSCode", "VS Code", 42 } }, QStringLiteral("vscode:1") };
    return PromptDecision::makePrompt(level, composition, QUuid::createUuid());
}

}

TEST(PromptDecisionTest, ScalesEachLevelsThresholdByThePreset)
{
    // Base minutes 45, 90, 120, 180 scaled by 1.2, 1.0 and 0.85, halves rounded away from zero.
    struct Case {
        RecoveryTriggerLevel level;
        int gentle, balanced, strict;
    };
    // Worked examples: strict recommended is 90 x 0.85 = 76.5, rounded up to 77; strict light is
    // 45 x 0.85 = 38.25, down to 38; gentle light is 45 x 1.2 = 54.
    const Case cases[] = {
        { RecoveryTriggerLevel::light, 54, 45, 38 },
        { RecoveryTriggerLevel::recommended, 108, 90, 77 },
        { RecoveryTriggerLevel::highPriority, 144, 120, 102 },
        { RecoveryTriggerLevel::immersive, 216, 180, 153 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.level));
        EXPECT_EQ(PromptDecision::thresholdMinutes(c.level, SensitivityPreset::gentle), c.gentle);
        EXPECT_EQ(PromptDecision::thresholdMinutes(c.level, SensitivityPreset::balanced), c.balanced);
        EXPECT_EQ(PromptDecision::thresholdMinutes(c.level, SensitivityPreset::strict), c.strict);
    }
}

TEST(PromptDecisionTest, PromptOfALevelCarriesItsBreakAndTheComposedTexts)
{
    struct Case {
        RecoveryTriggerLevel level;
        RecoveryType type;
        double duration;
    };
    // The level picks the break: light gives a 120 s stretch, recommended a 600 s walk, and the
    // two higher levels a 900 s walk.
    const Case cases[] = {
        { RecoveryTriggerLevel::light, RecoveryType::stretch, 120 },
        { RecoveryTriggerLevel::recommended, RecoveryType::walk, 600 },
        { RecoveryTriggerLevel::highPriority, RecoveryType::walk, 900 },
        { RecoveryTriggerLevel::immersive, RecoveryType::walk, 900 },
    };
    for (const Case& c : cases) {
        RecoveryPrompt prompt = promptOf(c.level);
        EXPECT_EQ(prompt.level, c.level);
        EXPECT_EQ(prompt.recoveryType, c.type);
        EXPECT_EQ(prompt.duration, c.duration);
        EXPECT_EQ(prompt.title, "Title");
        EXPECT_EQ(prompt.statLine, QStringLiteral("42 min in VS Code"));
        ASSERT_EQ(prompt.featuredApps.size(), 1);
        EXPECT_EQ(prompt.featuredApps.first().minutes, 42);
    }
}

// The moment the first prompt comes, for each preset, and how put-offs, the calibration delay, the
// late-hour credit and passive presence move it. Expected values follow from the threshold table and
// effective = credit + max(0, cycle - passive) - 600 x snoozes - 60 x delay.
TEST(PromptDecisionTest, FirstPromptArrivesAtTheShiftedThreshold)
{
    struct Case {
        const char* label;
        SensitivityPreset preset;
        EffectiveFocusInput input; // cycleSeconds set to the expected first second below
        double firstDueCycleSeconds;
    };
    // Worked rows: two snoozes on balanced move light from 45 to 45 + 2 x 10 = 65 min, a 15 min
    // credit brings it to 30, and the strict row needs 38 + 10 + 2 - 10 = 40 active minutes plus
    // the 120 passive seconds that are subtracted first.
    const Case cases[] = {
        { "balanced", SensitivityPreset::balanced, {}, minutes(45) },
        { "strict", SensitivityPreset::strict, {}, minutes(38) },
        { "gentle", SensitivityPreset::gentle, {}, minutes(54) },
        { "two snoozes, balanced", SensitivityPreset::balanced, { .snoozeCount = 2 }, minutes(65) },
        { "one snooze, strict", SensitivityPreset::strict, { .snoozeCount = 1 }, minutes(48) },
        { "calibration delay 5 min", SensitivityPreset::balanced, { .triggerDelayMinutes = 5 }, minutes(50) },
        { "calibration brings it 3 min forward", SensitivityPreset::gentle, { .triggerDelayMinutes = -3 },
            minutes(51) },
        { "22:30, credit 15 min", SensitivityPreset::balanced, { .promptCreditMinutes = 15 }, minutes(30) },
        { "02:00, credit 10 min", SensitivityPreset::balanced, { .promptCreditMinutes = 10 }, minutes(35) },
        { "200 s passive presence", SensitivityPreset::balanced, { .passiveSeconds = 200 }, minutes(45) + 200 },
        { "everything at once, strict", SensitivityPreset::strict,
            { .passiveSeconds = 120, .snoozeCount = 1, .triggerDelayMinutes = 2, .promptCreditMinutes = 10 },
            minutes(38 + 10 + 2 - 10) + 120 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EffectiveFocusInput before = c.input;
        before.cycleSeconds = c.firstDueCycleSeconds - 6; // one 0.1-minute step short
        EffectiveFocusInput at = c.input;
        at.cycleSeconds = c.firstDueCycleSeconds;
        double beforeMinutes = PromptDecision::effectiveFocusSeconds(before) / 60;
        double atMinutes = PromptDecision::effectiveFocusSeconds(at) / 60;
        // An empty fired set means light, the lowest level, is always the first one due.
        EXPECT_EQ(PromptDecision::dueLevel(beforeMinutes, c.preset, {}), std::nullopt) << beforeMinutes;
        EXPECT_EQ(PromptDecision::dueLevel(atMinutes, c.preset, {}), RecoveryTriggerLevel::light) << atMinutes;
    }
}

TEST(PromptDecisionTest, EffectiveFocusNeverGoesNegative)
{
    // Passive time beyond the cycle counts as no focus, not as negative focus; the credit still counts.
    EXPECT_EQ(PromptDecision::effectiveFocusSeconds({ .cycleSeconds = 100, .passiveSeconds = 500 }), 0);
    // The credit is added after the clamp: 100 - 500 clamps to 0, then 15 x 60 gives 900.
    EXPECT_EQ(PromptDecision::effectiveFocusSeconds(
                  { .cycleSeconds = 100, .passiveSeconds = 500, .promptCreditMinutes = 15 }),
        900);
    // 1000 - 3 x 600 = -800 clamps to 0.
    EXPECT_EQ(PromptDecision::effectiveFocusSeconds({ .cycleSeconds = 1000, .snoozeCount = 3 }), 0);
}

TEST(PromptDecisionTest, ScanFiresTheHighestReachedLevelThatHasNotFired)
{
    struct Case {
        const char* label;
        double effectiveMinutes;
        QSet<int> triggered;
        std::optional<RecoveryTriggerLevel> expected;
    };
    // The fired set holds level numbers, 1 for light, 2 for recommended and 4 for immersive as the
    // rows show; a fired level is skipped in favour of the next lower reached one, and a fired
    // level above the reached ones blocks nothing below it.
    const Case cases[] = {
        { "44.9 min", 44.9, {}, std::nullopt },
        { "45.0 min", 45.0, {}, RecoveryTriggerLevel::light },
        { "95 min, nothing fired", 95, {}, RecoveryTriggerLevel::recommended },
        { "95 min, recommended put off", 95, { 2 }, RecoveryTriggerLevel::light },
        { "85 min after the put-off", 85, { 2 }, RecoveryTriggerLevel::light },
        { "95 min, both fired", 95, { 1, 2 }, std::nullopt },
        { "200 min", 200, {}, RecoveryTriggerLevel::immersive },
        { "200 min, immersive fired", 200, { 4 }, RecoveryTriggerLevel::highPriority },
        { "130 min, a higher level fired earlier", 130, { 4 }, RecoveryTriggerLevel::highPriority },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PromptDecision::dueLevel(c.effectiveMinutes, SensitivityPreset::balanced, c.triggered), c.expected);
    }
    // The boundaries of the rounded strict and gentle recommended thresholds: exactly the
    // threshold fires, 0.1 min less does not.
    EXPECT_EQ(PromptDecision::dueLevel(77, SensitivityPreset::strict, {}), RecoveryTriggerLevel::recommended);
    EXPECT_EQ(PromptDecision::dueLevel(76.9, SensitivityPreset::strict, {}), RecoveryTriggerLevel::light);
    EXPECT_EQ(PromptDecision::dueLevel(108, SensitivityPreset::gentle, {}), RecoveryTriggerLevel::recommended);
    EXPECT_EQ(PromptDecision::dueLevel(107.9, SensitivityPreset::gentle, {}), RecoveryTriggerLevel::light);
}

TEST(PromptDecisionTest, GateNeedsAnActiveSessionWithNothingOpenAndAQuietSpell)
{
    const Date now = Date::fromReference(800'000'000);
    // The baseline that opens the gate: an active session, no break or prompt running, and the
    // last resolution exactly 300 s before now.
    const PromptGateInput open { FocusSessionState::active, false, false, now, now - 300 };
    EXPECT_TRUE(PromptDecision::isGateOpen(open));

    struct Case {
        const char* label;
        PromptGateInput input;
    };
    Case closed[] = {
        { "warming up", open },
        { "idle", open },
        { "break running", open },
        { "prompt open", open },
        { "299 s since the last resolution", open },
    };
    // Each case changes one field of the open baseline, so each condition is shown closing the
    // gate by itself; 299 s shows the quiet spell must be at least 300 s.
    closed[0].input.sessionState = FocusSessionState::warmingUp;
    closed[1].input.sessionState = FocusSessionState::idle;
    closed[2].input.hasActiveRecovery = true;
    closed[3].input.hasActivePrompt = true;
    closed[4].input.lastPromptResolvedAt = now - 299;
    for (const Case& c : closed) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(PromptDecision::isGateOpen(c.input));
    }
}

TEST(PromptDecisionTest, MeetingWithinFifteenMinutesShortensALongBreak)
{
    const RecoveryPrompt recommended = promptOf(RecoveryTriggerLevel::recommended);
    const QUuid newID = QUuid::createUuid();

    // Under 15 minutes to a meeting, a longer break becomes a 120 s stretch with a new id and
    // meeting wording, keeping level, featured apps and stat line; 15 minutes, no meeting, or a
    // break that is already a stretch give nullopt, and a missing title is worded as a meeting in
    // general.
    auto adapted = PromptDecision::adaptedForMeeting(recommended, 14, QStringLiteral("Design review"), newID);
    ASSERT_TRUE(adapted);
    EXPECT_EQ(adapted->id, newID);
    EXPECT_EQ(adapted->level, RecoveryTriggerLevel::recommended);
    EXPECT_EQ(adapted->title, "Quick reset before your meeting");
    EXPECT_EQ(adapted->message, "You have 14 minutes until \"Design review\". Take a brief stretch instead.");
    EXPECT_EQ(adapted->recoveryType, RecoveryType::stretch);
    EXPECT_EQ(adapted->duration, 120);
    EXPECT_EQ(adapted->featuredApps, recommended.featuredApps);
    EXPECT_EQ(adapted->statLine, recommended.statLine);

    EXPECT_EQ(PromptDecision::adaptedForMeeting(recommended, 15, QStringLiteral("Design review"), newID), std::nullopt);
    EXPECT_EQ(PromptDecision::adaptedForMeeting(recommended, std::nullopt, std::nullopt, newID), std::nullopt);
    // A two-minute stretch is short enough already.
    EXPECT_EQ(
        PromptDecision::adaptedForMeeting(promptOf(RecoveryTriggerLevel::light), 3, std::nullopt, newID), std::nullopt);

    auto untitled
        = PromptDecision::adaptedForMeeting(promptOf(RecoveryTriggerLevel::immersive), 0, std::nullopt, newID);
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->message, "You have 0 minutes until \"a meeting\". Take a brief stretch instead.");
}

TEST(PromptDecisionTest, SunshineRewordsOnlyAWalk)
{
    const MessagingEngine messaging;
    const RecoveryPrompt walk = promptOf(RecoveryTriggerLevel::recommended);
    const QUuid newID = QUuid::createUuid();

    // Only a walk in sunshine is reworded, and only its message changes, to the messaging engine's
    // line for that personality and temperature; the engine is passed in so the test can build the
    // same line to compare.
    auto sunny = PromptDecision::adaptedForWeather(walk, true, 21.7, MessagePersonality::coach, messaging, newID);
    ASSERT_TRUE(sunny);
    EXPECT_EQ(sunny->id, newID);
    EXPECT_EQ(sunny->message, messaging.weatherWalkLine(MessagePersonality::coach, 21.7));
    EXPECT_EQ(sunny->title, walk.title);
    EXPECT_EQ(sunny->recoveryType, RecoveryType::walk);

    EXPECT_EQ(PromptDecision::adaptedForWeather(walk, false, 21.7, MessagePersonality::coach, messaging, newID),
        std::nullopt);
    EXPECT_EQ(PromptDecision::adaptedForWeather(
                  promptOf(RecoveryTriggerLevel::light), true, 21.7, MessagePersonality::coach, messaging, newID),
        std::nullopt);
    // A reading that is no temperature is left out of the line.
    auto broken = PromptDecision::adaptedForWeather(
        walk, true, std::numeric_limits<double>::infinity(), MessagePersonality::stoic, messaging, newID);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->message, messaging.weatherWalkLine(MessagePersonality::stoic, std::nullopt));
}

TEST(PromptDecisionTest, ReturnGraceHoldsPromptsForNineMinutes)
{
    const Date returned = Date::fromReference(800'000'000);
    // The grace runs from the return until the stored end: 539 s after is inside, 540 s is
    // outside, and no end time means no grace.
    const Date until = returned + PromptDecision::returnGrace;
    EXPECT_TRUE(PromptDecision::isWithinReturnGrace(until, returned));
    EXPECT_TRUE(PromptDecision::isWithinReturnGrace(until, returned + 539));
    EXPECT_FALSE(PromptDecision::isWithinReturnGrace(until, returned + 540));
    EXPECT_FALSE(PromptDecision::isWithinReturnGrace(std::nullopt, returned));
}

TEST(PromptDecisionTest, RecoveryScoreDecaysUnderSustainedOverload)
{
    struct Case {
        const char* label;
        int score;
        FocusSessionState state;
        int load;
        int expected;
    };
    // While active, a load above 80 takes one point off, never below 35; a load of exactly 80, or
    // an idle or paused session, leaves the score as it is.
    const Case cases[] = {
        { "load 81 while active", 100, FocusSessionState::active, 81, 99 },
        { "at the floor", 35, FocusSessionState::active, 100, 35 },
        { "load 80", 100, FocusSessionState::active, 80, 100 },
        { "load 95 while idle", 100, FocusSessionState::idle, 95, 100 },
        { "load 95 while paused", 60, FocusSessionState::paused, 95, 60 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PromptDecision::decayedRecoveryScore(c.score, c.state, c.load), c.expected);
    }
}

TEST(PromptDecisionTest, LoadSnapshotIsPublishedOnlyForVisibleChanges)
{
    const CognitiveLoadSnapshot published { 50, CognitiveLoadLevel::focused, std::nullopt, "Focused" };
    // Applies one change to a copy of the published snapshot and asks whether it is worth
    // publishing: a score move of 1 is not, a move of 2 is, and any change to level, recommended
    // recovery or message is.
    auto with = [&](auto change) {
        CognitiveLoadSnapshot next = published;
        change(next);
        return PromptDecision::isWorthPublishing(published, next);
    };
    EXPECT_FALSE(with([](CognitiveLoadSnapshot&) {}));
    EXPECT_FALSE(with([](CognitiveLoadSnapshot& s) { s.score = 51; }));
    EXPECT_FALSE(with([](CognitiveLoadSnapshot& s) { s.score = 49; }));
    EXPECT_TRUE(with([](CognitiveLoadSnapshot& s) { s.score = 52; }));
    EXPECT_TRUE(with([](CognitiveLoadSnapshot& s) { s.score = 48; }));
    EXPECT_TRUE(with([](CognitiveLoadSnapshot& s) { s.level = CognitiveLoadLevel::fatigued; }));
    EXPECT_TRUE(with([](CognitiveLoadSnapshot& s) { s.recommendedRecovery = RecoveryType::eyes; }));
    EXPECT_TRUE(with([](CognitiveLoadSnapshot& s) { s.message = "Steady"; }));
}
