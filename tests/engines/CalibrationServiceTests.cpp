/*
 * Tests CalibrationService against a real store on a temporary file. They cover when it recomputes
 * (cooldown, force, manual sensitivity), how it builds samples from all-time metric counters and
 * windowed reflections, and what it persists or leaves pending. The fixture inserts one settings
 * row, and its helpers write stored calibration values, metrics and reflections dated relative to
 * a manual clock. reopenedSettings reads the row back from the file, showing that values were
 * saved and not only changed in memory.
 */
#include "engines/CalibrationService.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredReflection.h"
#include "persistence/StoredSettings.h"
#include "support/DatePrinter.h"
#include "support/ManualClock.h"
#include "support/StoreFixtures.h"

#include <QUuid>
#include <gtest/gtest.h>
#include <ostream>

// Defined in CalibrationEngineTests.cpp; declared here so gtest prints adjustments in this file's
// failures too.
void PrintTo(const CalibrationAdjustment& adjustment, std::ostream* os);

namespace {

// Both are in seconds, the unit used for Date arithmetic and for reflectionWindow (1209600 = 14
// days) and refreshCooldown (3600 = 60 minutes).
constexpr double minute = 60;
constexpr double day = 86400;

// A store on a temporary file with the settings row, on a manual clock.
class CalibrationServiceTest : public testing::Test {
protected:
    // An ASSERT failure inside a helper only returns from that helper, so a failed setup here
    // shows up as a failure but does not stop the test body.
    CalibrationServiceTest()
    {
        store.open();
        insertSettings();
    }

    void insertSettings()
    {
        auto row = std::make_shared<StoredSettings>(QStringLiteral("default"), MessagePersonality::coach,
            MonitoredApp::defaultApps(), std::nullopt, SensitivityPreset::balanced);
        store.context().insert(row);
        ASSERT_TRUE(store.context().save());
        settings = row;
    }

    // Writes a known previous calibration and saves it, so each test starts from stored values it
    // can compare against.
    void storeAdjustment(qint64 offset, qint64 delay, double confidence, std::optional<Date> at)
    {
        settings->calibrationThresholdOffset = offset;
        settings->calibrationTriggerDelayMinutes = delay;
        settings->calibrationConfidence = confidence;
        settings->lastCalibrationAt = at;
        ASSERT_TRUE(store.context().save());
    }

    // Each call inserts a new metrics row stamped with the current clock time; the two fields left
    // as 0 are not exercised here.
    void addMetrics(qint64 delivered, qint64 accepted, qint64 snoozed, qint64 dismissed)
    {
        store.context().insert(std::make_shared<StoredMetrics>(
            QStringLiteral("metrics"), delivered, accepted, snoozed, dismissed, 0, clock.now()));
        ASSERT_TRUE(store.context().save());
    }

    // Dated ageSeconds before the clock's now. rawOverride replaces the stored raw outcome text to
    // imitate rows the enum would not write, such as "elated".
    void addReflection(ReflectionOutcome outcome, double ageSeconds, const char* rawOverride = nullptr)
    {
        auto reflection = std::make_shared<StoredReflection>(
            QUuid::createUuid(), clock.now() - ageSeconds, RecoveryType::walk, outcome);
        if (rawOverride)
            reflection->outcomeRawValue = QString::fromLatin1(rawOverride);
        store.context().insert(reflection);
        ASSERT_TRUE(store.context().save());
    }

    // One day old, well inside the 14-day window.
    void addReflections(int count, ReflectionOutcome outcome)
    {
        for (int i = 0; i < count; ++i)
            addReflection(outcome, day);
    }

    // The settings row as a fresh container reads it from the file.
    std::shared_ptr<StoredSettings> reopenedSettings()
    {
        // Drops the fixture's pointer to the old row before reopening, so the returned row is the
        // one read from the file.
        settings.reset();
        store.open();
        auto rows = store.context().fetch<StoredSettings>();
        EXPECT_TRUE(rows && rows->size() == 1);
        return rows && !rows->empty() ? rows->front() : nullptr;
    }

    // Declared before service, and members are initialised in declaration order, so the clock
    // exists when service takes it.
    ManualClock clock { Date::fromReference(800'000'000) };
    TestStore store;
    std::shared_ptr<StoredSettings> settings;
    CalibrationService service { clock };
};

}

TEST_F(CalibrationServiceTest, KeepsItsConstants)
{
    EXPECT_EQ(service.engine().minPromptSamples, 6);
    EXPECT_EQ(service.engine().minReflectionSamples, 3);
    EXPECT_EQ(service.reflectionWindow(), 1209600);
    EXPECT_EQ(service.refreshCooldown(), 3600);
}

// Manual sensitivity returns zero whether or not the call is forced, leaves the stored values and
// stamp as they were, and leaves no unsaved changes.
TEST_F(CalibrationServiceTest, ManualSensitivityGivesZeroAndTouchesNothing)
{
    addMetrics(10, 0, 4, 2);
    settings->sensitivityIsManual = true;
    storeAdjustment(4, 6, 0.5, clock.now() - 2 * day);

    EXPECT_EQ(service.currentAdjustment(*settings, store.context(), true), CalibrationAdjustment::zero());
    EXPECT_EQ(service.currentAdjustment(*settings, store.context(), false), CalibrationAdjustment::zero());
    EXPECT_EQ(settings->calibrationThresholdOffset, 4);
    EXPECT_EQ(settings->calibrationTriggerDelayMinutes, 6);
    EXPECT_EQ(settings->calibrationConfidence, 0.5);
    EXPECT_EQ(settings->lastCalibrationAt, clock.now() - 2 * day);
    EXPECT_FALSE(store.context().hasChanges());
}

TEST_F(CalibrationServiceTest, RecomputesOnlyAfterTheCooldownUnlessForced)
{
    struct Case {
        const char* label;
        std::optional<double> calibratedAgo; // none: never calibrated
        bool force;
        bool recomputed;
    };
    // The cooldown is inclusive, so exactly 60 minutes recomputes and 59 does not. A stamp in the
    // future is treated as still cooling down, and a missing stamp always recomputes.
    const Case cases[] = {
        { "59 minutes ago", 59 * minute, false, false },
        { "60 minutes ago", 60 * minute, false, true },
        { "59 minutes ago, forced", 59 * minute, true, true },
        { "just now, forced", 0, true, true },
        { "in the future", -10 * minute, false, false },
        { "never", std::nullopt, false, true },
    };
    addMetrics(10, 0, 4, 2); // share 0.6: +8 / +12, confidence 0.5
    const CalibrationAdjustment fresh { 8, 12, 0.5 };
    const CalibrationAdjustment stored { 1, 2, 0.25 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Date> calibratedAt
            = c.calibratedAgo ? std::optional(clock.now() - *c.calibratedAgo) : std::nullopt;
        // Resets the stored values and stamp on every iteration, so each case starts from the same
        // state.
        storeAdjustment(stored.thresholdOffset, stored.triggerDelayMinutes, stored.confidence, calibratedAt);

        EXPECT_EQ(service.currentAdjustment(*settings, store.context(), c.force), c.recomputed ? fresh : stored);
        EXPECT_EQ(CalibrationService::storedAdjustment(*settings), c.recomputed ? fresh : stored);
        EXPECT_EQ(settings->lastCalibrationAt, c.recomputed ? std::optional(clock.now()) : calibratedAt);
        EXPECT_FALSE(store.context().hasChanges()) << "a recomputation is saved at once";
    }
}

// 5 prompts and 2 reflections fall below the minimums. The zero result still replaces the stored 4
// / 6 / 0.5 and stamps the time, as the reread from the file shows.
TEST_F(CalibrationServiceTest, TooLittleEvidenceStillStampsTheCalibration)
{
    addMetrics(5, 0, 5, 0);
    addReflections(2, ReflectionOutcome::worse);
    storeAdjustment(4, 6, 0.5, clock.now() - 2 * day);

    EXPECT_EQ(service.currentAdjustment(*settings, store.context(), false), CalibrationAdjustment::zero());
    const auto reread = reopenedSettings();
    ASSERT_TRUE(reread);
    EXPECT_EQ(CalibrationService::storedAdjustment(*reread), CalibrationAdjustment::zero());
    EXPECT_EQ(reread->lastCalibrationAt, clock.now());
    EXPECT_FALSE(reread->sensitivityIsManual);
}

TEST_F(CalibrationServiceTest, ReflectionsOfTheWindowAndTheCountersOfAllTime)
{
    addMetrics(4, 1, 2, 1);
    addReflections(2, ReflectionOutcome::better);
    addReflections(1, ReflectionOutcome::same);
    addReflections(2, ReflectionOutcome::worse);
    // 14 days is exactly the window, so this row is inside it and the one a second older is
    // outside.
    addReflection(ReflectionOutcome::worse, 14 * day); // exactly at the cutoff: counted
    addReflection(ReflectionOutcome::better, 14 * day + 1); // just outside
    addReflection(ReflectionOutcome::better, 15 * day);
    addReflection(ReflectionOutcome::better, day, "elated"); // unknown outcomes count as "same"
    addReflection(ReflectionOutcome::better, day, "Better");

    // Better 2; same 3 (the one stored as same plus "elated" and "Better", so matching is
    // case-sensitive); worse 3 (two plus the row at the cutoff). The metric counters are taken in
    // full, regardless of their age.
    EXPECT_EQ(service.fetchSamples(store.context()), (CalibrationSamples { 4, 1, 2, 1, 2, 3, 3 }));
    // 4 delivered; reflections 2 / 3 / 3: worse share 0.375, better 0.25: nothing to adjust.
    EXPECT_EQ(service.currentAdjustment(*settings, store.context(), true), (CalibrationAdjustment { 0, 0, 0.8 }));
}

// 4 prompts are below the prompt minimum, so only reflections act: 3 worse of 6 is 0.5, at or over
// 0.45, which gives -5 / -8 with confidence 0.6.
TEST_F(CalibrationServiceTest, MostlyWorseReflectionsBringPromptsEarlier)
{
    addMetrics(4, 0, 0, 0);
    addReflections(2, ReflectionOutcome::better);
    addReflections(1, ReflectionOutcome::same);
    addReflections(3, ReflectionOutcome::worse);
    EXPECT_EQ(service.currentAdjustment(*settings, store.context(), true), (CalibrationAdjustment { -5, -8, 0.6 }));
}

TEST_F(CalibrationServiceTest, MissingOrUnreadableRowsCountAsNoEvidence)
{
    EXPECT_EQ(service.fetchSamples(store.context()), CalibrationSamples {});

    addMetrics(10, 0, 4, 2);
    addReflections(3, ReflectionOutcome::worse);
    // With reads failing, samples come back empty even though rows exist, and the forced
    // adjustment is zero. Once reads work again the same rows are counted.
    store.setReadsFail(true);
    EXPECT_EQ(service.fetchSamples(store.context()), CalibrationSamples {});
    EXPECT_EQ(service.currentAdjustment(*settings, store.context(), true), CalibrationAdjustment::zero());
    store.setReadsFail(false);
    EXPECT_EQ(service.fetchSamples(store.context()), (CalibrationSamples { 10, 0, 4, 2, 0, 0, 3 }));
}

TEST_F(CalibrationServiceTest, AFailedSaveIsIgnoredAndTheValuesStayPending)
{
    addMetrics(10, 0, 4, 2);
    // The save fails but the service neither throws nor reverts: the settings object holds the new
    // values and the context stays dirty.
    store.setWritesFail(true);
    EXPECT_EQ(service.currentAdjustment(*settings, store.context(), true), (CalibrationAdjustment { 8, 12, 0.5 }));
    EXPECT_EQ(settings->calibrationThresholdOffset, 8);
    EXPECT_EQ(settings->lastCalibrationAt, clock.now());
    EXPECT_TRUE(store.context().hasChanges());

    // Within the cooldown the unsaved values are the ones in force.
    clock.advance(10 * minute);
    EXPECT_EQ(service.currentAdjustment(*settings, store.context(), false), (CalibrationAdjustment { 8, 12, 0.5 }));

    // The next successful save of the context persists them.
    store.setWritesFail(false);
    // The unrelated later save carries the pending values to the file, with the stamp from the
    // first call, 10 minutes before now.
    ASSERT_TRUE(store.context().save());
    const auto reread = reopenedSettings();
    ASSERT_TRUE(reread);
    EXPECT_EQ(CalibrationService::storedAdjustment(*reread), (CalibrationAdjustment { 8, 12, 0.5 }));
    EXPECT_EQ(reread->lastCalibrationAt, clock.now() - 10 * minute);
}

TEST_F(CalibrationServiceTest, ManualSensitivityZeroesTheStoredValuesForGood)
{
    addMetrics(10, 0, 4, 2);
    const Date calibratedAt = clock.now() - 3 * day;
    storeAdjustment(4, 6, 0.5, calibratedAt);

    // markSensitivityManual saves at once and zeroes the stored adjustment but keeps the previous
    // stamp. After that, even a forced call returns zero.
    service.markSensitivityManual(*settings, store.context());
    EXPECT_FALSE(store.context().hasChanges());
    const auto reread = reopenedSettings();
    ASSERT_TRUE(reread);
    EXPECT_TRUE(reread->sensitivityIsManual);
    EXPECT_EQ(CalibrationService::storedAdjustment(*reread), CalibrationAdjustment::zero());
    EXPECT_EQ(reread->lastCalibrationAt, calibratedAt);
    EXPECT_EQ(service.currentAdjustment(*reread, store.context(), true), CalibrationAdjustment::zero());
}
