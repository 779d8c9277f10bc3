/*
 * Tests the break credit rules and the RecoveryService state machine. evaluateCompletion turns
 * completed and planned seconds into a credited fraction and an outcome, scorePoints turns those
 * into recovery score points, and defaultRecoveryDuration gives the planned length used when none
 * is given. RecoveryService holds the active prompt, the active break, the cycle anchors and the
 * counters: accept, snooze, dismiss and abandon resolve a prompt; startRecovery and finishRecovery
 * run a break; and resetCycle, noteFocusStarted and shiftFocusAnchor move the point the focus
 * cycle is measured from. The service takes a clock and an index picker for stretch routines, and
 * TempXdgDirs isolates the stored last routine.
 */
#include "app/RecoveryCompletion.h"
#include "app/RecoveryService.h"
#include "model/UserDefaults.h"
#include "support/AppPrinters.h"
#include "support/ManualClock.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

RecoveryPrompt promptOf(RecoveryTriggerLevel level, RecoveryType type, double duration)
{
    // A prompt with fixed texts, the given level, type and planned seconds, and the last two
    // fields empty.
    return RecoveryPrompt { QUuid::createUuid(), level, QStringLiteral("Title"), QStringLiteral("Message"), type,
        duration, {}, std::nullopt };
}

// Always picks the first candidate, so the routine drawn is predictable.
std::size_t firstIndex(std::size_t)
{
    return 0;
}

class RecoveryServiceTest : public testing::Test {
protected:
    TempXdgDirs dirs;
    ManualClock clock { Date::fromReference(800'000'000) };
    // Declared after the clock, so the service is built from the clock's start time and draws
    // routines with firstIndex.
    RecoveryService service { clock, firstIndex };
};

}

// The credit table: completed and planned seconds -> fraction and outcome, from the break rules
// (share and seconds cap per type, 15 % floor, 99.9 % counts as whole).
TEST(RecoveryCompletionTest, CreditTable)
{
    struct Case {
        RecoveryType type;
        double completed;
        double planned;
        double fraction;
        RecoveryCompletionOutcome outcome;
    };
    using O = RecoveryCompletionOutcome;
    // Worked rows: a walk needs 40 %, so 240 of 600 s is complete and 180 is partial; 89.9 s is
    // under the 15 % floor of 90 s and earns nothing; a run turns complete at 525 of 1500 s, which
    // is 35 %; eyes turn complete at 16 of 20 s, which is 80 %; and 599.5 of 600 s is about 99.92
    // %, credited as 1.0.
    const Case cases[] = {
        { RecoveryType::walk, 180, 600, 0.3, O::partial },
        { RecoveryType::walk, 240, 600, 0.4, O::complete },
        { RecoveryType::walk, 100, 600, 100.0 / 600, O::partial },
        { RecoveryType::walk, 60, 600, 0, O::skipped },
        { RecoveryType::walk, 89.9, 600, 0, O::skipped },
        { RecoveryType::walk, 599.5, 600, 1.0, O::complete }, // 99.9 % and more is whole
        { RecoveryType::walk, 700, 600, 1.0, O::complete },
        { RecoveryType::walk, -5, 600, 0, O::skipped },
        { RecoveryType::run, 524, 1500, 524.0 / 1500, O::partial },
        { RecoveryType::run, 525, 1500, 0.35, O::complete },
        { RecoveryType::eyes, 15, 20, 0.75, O::partial },
        { RecoveryType::eyes, 16, 20, 0.8, O::complete },
        { RecoveryType::stretch, 90, 180, 0.5, O::complete },
        { RecoveryType::hydration, 30, 60, 0.5, O::complete },
        { RecoveryType::breathe, 59, 120, 59.0 / 120, O::partial },
        // The seconds cap binds on a long plan: a 40-minute walk needs 40 % and 180 s.
        { RecoveryType::walk, 960, 2400, 0.4, O::complete },
        // Plans of one second or less: the completed seconds stand for the fraction.
        { RecoveryType::walk, 0, 0, 0, O::skipped },
        { RecoveryType::walk, 0.999, 1, 1.0, O::complete },
        { RecoveryType::walk, 0.1, 1, 0, O::skipped },
        { RecoveryType::walk, 0.5, 1, 0.5, O::complete },
        { RecoveryType::eyes, 0.5, 1, 0.5, O::partial },
        { RecoveryType::walk, -0.1, 0.5, 0, O::skipped },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.type).toStdString() << ' ' << c.completed << " of " << c.planned);
        const RecoveryCompletion result = evaluateCompletion(c.type, c.completed, c.planned);
        EXPECT_EQ(result.outcome, c.outcome);
        // Fractions are compared within 1e-12 since values such as 100/600 are not exact in
        // binary.
        EXPECT_NEAR(result.fraction, c.fraction, 1e-12);
    }
}

TEST(RecoveryCompletionTest, ScorePoints)
{
    using O = RecoveryCompletionOutcome;
    // Points are the fraction times 8, rounded, with at least 3 for complete, at least 1 for
    // partial and 0 for skipped: 0.35 x 8 = 2.8 gives 3.
    EXPECT_EQ(scorePoints(1.0, O::complete), 8);
    EXPECT_EQ(scorePoints(0.5, O::complete), 4);
    EXPECT_EQ(scorePoints(0.35, O::complete), 3); // 2.8 rounds to 3
    EXPECT_EQ(scorePoints(0.2, O::complete), 3); // at least 3 for a credited break
    EXPECT_EQ(scorePoints(0.2, O::partial), 2); // 1.6 rounds to 2
    EXPECT_EQ(scorePoints(0.15, O::partial), 1);
    EXPECT_EQ(scorePoints(0.0625, O::partial), 1); // 0.5 rounds away from zero, and partial earns at least 1
    EXPECT_EQ(scorePoints(0.9, O::skipped), 0);
}

TEST(RecoveryCompletionTest, DefaultLengths)
{
    // These are the lengths startRecovery uses when given 0 seconds, as the walk, stretch and eyes
    // starts below show.
    EXPECT_EQ(defaultRecoveryDuration(RecoveryType::walk), 600);
    EXPECT_EQ(defaultRecoveryDuration(RecoveryType::run), 1500);
    EXPECT_EQ(defaultRecoveryDuration(RecoveryType::stretch), 180);
    EXPECT_EQ(defaultRecoveryDuration(RecoveryType::hydration), 60);
    EXPECT_EQ(defaultRecoveryDuration(RecoveryType::eyes), 20);
    EXPECT_EQ(defaultRecoveryDuration(RecoveryType::breathe), 120);
}

TEST_F(RecoveryServiceTest, FreshServiceStartsAFullCycle)
{
    EXPECT_EQ(service.recoveryScore, 100);
    EXPECT_FALSE(service.activePrompt);
    EXPECT_FALSE(service.activeRecovery);
    EXPECT_TRUE(service.triggeredLevels.isEmpty());
    // A fresh service counts its first cycle from construction time.
    EXPECT_EQ(service.lastBreakAt, clock.now());
    // Far enough back that the first prompt needs no wait.
    EXPECT_GT(clock.now() - service.lastPromptResolvedAt, 1e9);
}

TEST_F(RecoveryServiceTest, AcceptTurnsThePromptIntoItsBreak)
{
    service.activePrompt = promptOf(RecoveryTriggerLevel::recommended, RecoveryType::walk, 600);
    clock.advance(5);
    // Accept turns the prompt into a break whose total and remaining are both the prompt's 600 s,
    // and stamps the resolution time.
    service.acceptPrompt();
    EXPECT_FALSE(service.activePrompt);
    ASSERT_TRUE(service.activeRecovery);
    EXPECT_EQ(*service.activeRecovery, (ActiveRecoverySession { RecoveryType::walk, 600, 600, std::nullopt }));
    EXPECT_EQ(service.lastPromptResolvedAt, clock.now());

    // Without a prompt nothing happens.
    const Date resolved = service.lastPromptResolvedAt;
    clock.advance(5);
    service.acceptPrompt();
    EXPECT_EQ(service.lastPromptResolvedAt, resolved);
}

TEST_F(RecoveryServiceTest, SnoozeAndDismissBothCountAsPutOffsEvenWithoutAPrompt)
{
    service.activePrompt = promptOf(RecoveryTriggerLevel::light, RecoveryType::stretch, 120);
    // The second dismiss has no prompt left yet still counts and stamps, as does the snooze after
    // it.
    service.dismissPrompt();
    EXPECT_FALSE(service.activePrompt);
    clock.advance(10);
    service.dismissPrompt();
    EXPECT_EQ(service.snoozeCount, 2);
    EXPECT_EQ(service.lastPromptResolvedAt, clock.now());
    clock.advance(10);
    service.snoozePrompt();
    EXPECT_EQ(service.snoozeCount, 3);
    EXPECT_EQ(service.lastPromptResolvedAt, clock.now());
}

TEST_F(RecoveryServiceTest, AbandonMarksTheLevelFiredWithoutStamping)
{
    service.activePrompt = promptOf(RecoveryTriggerLevel::recommended, RecoveryType::walk, 600);
    service.lastPromptCopyKey = QStringLiteral("vscode:2");
    const Date resolved = service.lastPromptResolvedAt;
    // Abandon records the prompt's level as fired (recommended is 2) and clears the prompt and
    // copy key, but counts no put-off and leaves the resolution time, so the 300 s quiet spell
    // does not restart.
    service.abandonActivePrompt();
    EXPECT_EQ(service.triggeredLevels, QSet<int> { 2 });
    EXPECT_FALSE(service.activePrompt);
    EXPECT_FALSE(service.lastPromptCopyKey);
    EXPECT_EQ(service.snoozeCount, 0);
    EXPECT_EQ(service.lastPromptResolvedAt, resolved);
}

TEST_F(RecoveryServiceTest, ResetCycleKeepsPromptBreakAndDayCounts)
{
    service.activePrompt = promptOf(RecoveryTriggerLevel::light, RecoveryType::stretch, 120);
    service.triggeredLevels = { 1, 2 };
    service.snoozeCount = 2;
    service.breaksTaken = 3;
    service.recoveryScore = 70;
    service.lastPromptCopyKey = QStringLiteral("k:1");
    const Date at = clock.now() + 30;
    // Both cycle anchors move to the given time, which may lie ahead of the clock.
    service.resetCycle(at);
    EXPECT_EQ(service.lastBreakAt, at);
    EXPECT_EQ(service.focusAnchorAt, at);
    EXPECT_TRUE(service.triggeredLevels.isEmpty());
    EXPECT_EQ(service.snoozeCount, 0);
    EXPECT_FALSE(service.lastPromptCopyKey);
    EXPECT_TRUE(service.activePrompt);
    EXPECT_EQ(service.breaksTaken, 3);
    EXPECT_EQ(service.recoveryScore, 70);
}

TEST_F(RecoveryServiceTest, CountdownFinishEarnsEightPointsCappedAndRestartsTheCycle)
{
    service.recoveryScore = 95;
    service.triggeredLevels = { 1 };
    service.snoozeCount = 1;
    // Planned 0 means the 600 s default for a walk; with nothing remaining and 600 s on the clock
    // the break reports 600 completed.
    service.startRecovery(RecoveryType::walk, 0, true);
    service.activeRecovery->remaining = 0;
    clock.advance(600);

    std::optional<std::tuple<RecoveryType, double, double, bool>> reported;
    service.onRecoveryCompleted = [&](RecoveryType type, double planned, double completed, bool credited) {
        reported = std::make_tuple(type, planned, completed, credited);
        // Told before the counters move.
        EXPECT_EQ(service.breaksTaken, 0);
    };
    EXPECT_TRUE(service.finishRecovery(true));
    ASSERT_TRUE(reported);
    EXPECT_EQ(*reported, std::make_tuple(RecoveryType::walk, 600.0, 600.0, true));
    // 95 + 8 is capped at 100; a credited finish returns true, counts a break, and starts a new
    // cycle at now with no fired levels or put-offs.
    EXPECT_EQ(service.recoveryScore, 100);
    EXPECT_EQ(service.breaksTaken, 1);
    EXPECT_EQ(service.lastBreakAt, clock.now());
    EXPECT_EQ(service.focusAnchorAt, clock.now());
    EXPECT_EQ(service.lastPromptResolvedAt, clock.now());
    EXPECT_TRUE(service.triggeredLevels.isEmpty());
    EXPECT_EQ(service.snoozeCount, 0);
    EXPECT_FALSE(service.activeRecovery);
}

TEST_F(RecoveryServiceTest, EarlyEndsEarnPartialOrNothingAndKeepTheCycle)
{
    struct Case {
        double completed;
        int points;
    };
    // The same service runs both iterations. 100 of 600 s is partial, 100/600 x 8 of about 1.33
    // rounds to 1 point; 60 s is under the floor and earns 0. Neither counts a break or moves the
    // cycle, but both stamp the resolution time.
    for (const Case c : { Case { 100, 1 }, Case { 60, 0 } }) {
        SCOPED_TRACE(c.completed);
        service.recoveryScore = 50;
        service.triggeredLevels = { 2 };
        const Date lastBreak = service.lastBreakAt;
        service.startRecovery(RecoveryType::walk, 600, false);
        service.activeRecovery->remaining = 600 - c.completed;
        clock.advance(c.completed);
        EXPECT_FALSE(service.finishRecovery(false));
        EXPECT_EQ(service.recoveryScore, 50 + c.points);
        EXPECT_EQ(service.breaksTaken, 0);
        EXPECT_EQ(service.lastBreakAt, lastBreak);
        EXPECT_EQ(service.triggeredLevels, QSet<int> { 2 });
        EXPECT_EQ(service.lastPromptResolvedAt, clock.now());
    }
    EXPECT_FALSE(service.finishRecovery(false)); // nothing running
}

TEST_F(RecoveryServiceTest, CreditedStretchRemembersItsRoutineAndTheNextAvoidsIt)
{
    // The stored last routine is dropped from the candidates before firstIndex picks.
    UserDefaults::standard().setString(RecoveryService::lastStretchRoutineKey, QStringLiteral("shouldersNeck"));
    service.startRecovery(RecoveryType::stretch, 0, true);
    ASSERT_TRUE(service.activeRecovery);
    EXPECT_EQ(service.activeRecovery->total, 180);
    // The first candidate once shouldersNeck is excluded.
    EXPECT_EQ(service.activeRecovery->stretchRoutine, StretchRoutine::upperBodyReach);

    // Advancing can land on the routine excluded at the start, so the exclusion applies only to
    // the draw.
    service.advanceStretchRoutine();
    EXPECT_EQ(service.activeRecovery->stretchRoutine, StretchRoutine::shouldersNeck);
    service.activeRecovery->stretchRoutine = StretchRoutine::hipsBack;
    service.activeRecovery->remaining = 0;
    // With no time left the break is credited although the clock did not move, and the routine
    // running at the end, not the first one drawn, is stored by name.
    EXPECT_TRUE(service.finishRecovery(false));
    EXPECT_EQ(UserDefaults::standard().stringValue(RecoveryService::lastStretchRoutineKey), QStringLiteral("hipsBack"));

    // Every draw of the next stretch avoids hipsBack.
    for (std::size_t pick = 0; pick < 5; ++pick) {
        // Each pick from 0 to 4 draws from a list without the stored routine.
        RecoveryService other(clock, [pick](std::size_t) { return pick; });
        other.startRecovery(RecoveryType::stretch, 0, true);
        EXPECT_NE(other.activeRecovery->stretchRoutine, StretchRoutine::hipsBack);
    }
}

TEST_F(RecoveryServiceTest, UncreditedStretchDoesNotRememberItsRoutine)
{
    // 10 of 180 s is about 5.6 %, under the floor, so nothing is credited and no routine is
    // stored.
    service.startRecovery(RecoveryType::stretch, 180, false);
    service.activeRecovery->remaining = 170;
    EXPECT_FALSE(service.finishRecovery(false));
    EXPECT_FALSE(UserDefaults::standard().stringValue(RecoveryService::lastStretchRoutineKey));
}

TEST_F(RecoveryServiceTest, StartRecoveryDropsThePromptWithoutStampingAndOnlyStretchGetsARoutine)
{
    service.activePrompt = promptOf(RecoveryTriggerLevel::light, RecoveryType::stretch, 120);
    const Date resolved = service.lastPromptResolvedAt;
    // Starting a break drops any prompt without stamping; eyes with 0 s get the 20 s default and
    // no routine.
    service.startRecovery(RecoveryType::eyes, 0, true);
    EXPECT_FALSE(service.activePrompt);
    EXPECT_EQ(service.lastPromptResolvedAt, resolved);
    EXPECT_EQ(*service.activeRecovery, (ActiveRecoverySession { RecoveryType::eyes, 20, 20, std::nullopt }));
    service.advanceStretchRoutine(); // not a stretch: nothing
    EXPECT_FALSE(service.activeRecovery->stretchRoutine);
}

TEST_F(RecoveryServiceTest, NoteFocusStartedKeepsAnAnchorAfterTheLastBreak)
{
    const Date nine = Date::fromReference(900'000'000);
    service.lastBreakAt = nine;
    service.focusAnchorAt = nine + 1800;
    // An anchor after the last break is kept; one before it is replaced by the new start; a
    // missing one is set.
    service.noteFocusStarted(nine + 3600);
    EXPECT_EQ(service.focusAnchorAt, nine + 1800);

    service.lastBreakAt = nine + 2700;
    service.noteFocusStarted(nine + 3600);
    EXPECT_EQ(service.focusAnchorAt, nine + 3600);

    service.focusAnchorAt.reset();
    service.noteFocusStarted(nine + 4000);
    EXPECT_EQ(service.focusAnchorAt, nine + 4000);
}

TEST_F(RecoveryServiceTest, ShiftFocusAnchorStaysBetweenLastBreakAndNow)
{
    const Date eight = Date::fromReference(900'000'000);
    const Date nine = eight + 3600;
    service.lastBreakAt = eight;
    service.focusAnchorAt = nine;
    // The anchor moves forward by the seconds given but never past now; with no anchor it moves
    // from the last break, and zero or negative shifts change nothing.
    service.shiftFocusAnchor(300, nine + 240);
    EXPECT_EQ(service.focusAnchorAt, nine + 240); // capped at now

    service.focusAnchorAt = nine;
    service.shiftFocusAnchor(300, nine + 3600);
    EXPECT_EQ(service.focusAnchorAt, nine + 300);

    service.focusAnchorAt.reset(); // shifts from the last break
    service.shiftFocusAnchor(600, nine + 3600);
    EXPECT_EQ(service.focusAnchorAt, eight + 600);

    service.shiftFocusAnchor(0, nine + 3600);
    service.shiftFocusAnchor(-20, nine + 3600);
    EXPECT_EQ(service.focusAnchorAt, eight + 600);
}

TEST_F(RecoveryServiceTest, CycleStart)
{
    const Date base = Date::fromReference(900'000'000);
    service.lastBreakAt = base;
    service.focusAnchorAt = base + 100;
    // An anchor at or after the last break is returned; one before it is ignored, and the result
    // is then the later of the last break and the given time, or the last break when no time is
    // given.
    EXPECT_EQ(service.cycleStart(base + 500), base + 100);
    service.focusAnchorAt = base - 100; // earlier than the last break: ignored
    EXPECT_EQ(service.cycleStart(base + 500), base + 500);
    EXPECT_EQ(service.cycleStart(base - 500), base);
    EXPECT_EQ(service.cycleStart(std::nullopt), base);
}
