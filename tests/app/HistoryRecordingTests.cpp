/*
 * Checks the functions that turn activity snapshots into history rows: naming a session's app,
 * opening, updating and closing a focus session row, and writing break, passed-prompt and
 * reflection rows. Every write gets the fixture's fixed manual clock and a PersistenceService
 * built on it. storedRows reopens the test store before reading, so it shows only what was saved.
 * A null context keeps a session row in memory, and a failing store shows that failed saves are
 * counted on the persistence service while the calls return normally.
 */
#include "app/HistoryRecording.h"
#include "persistence/ModelContext.h"
#include "persistence/PersistenceService.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"
#include "support/DatePrinter.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"
#include "support/StoreFixtures.h"

#include <gtest/gtest.h>

namespace {

template<typename T> std::vector<std::shared_ptr<T>> storedRows(TestStore& store)
{
    // Read through a fresh container, so only what was saved counts.
    store.open();
    auto rows = store.context().fetch<T>();
    EXPECT_TRUE(rows);
    return rows ? *rows : std::vector<std::shared_ptr<T>> {};
}

// Only the foreground identifier and name are set; every other snapshot field keeps its default.
ActivitySnapshot snapshotIn(std::optional<QString> bundleID, std::optional<QString> name)
{
    ActivitySnapshot snapshot;
    snapshot.foregroundBundleID = std::move(bundleID);
    snapshot.foregroundAppName = std::move(name);
    return snapshot;
}

class HistoryRecordingTest : public ::testing::Test {
protected:
    ManualClock clock { Date::fromReference(800'000'000) };
    PersistenceService persistence { clock };
    TestStore store;
};

}

TEST_F(HistoryRecordingTest, SessionNameAndBundleFallBackInOrder)
{
    // The monitored entry gives its own name "Code", which must win over the name the snapshot
    // reports.
    const QList<MonitoredApp> monitored { { "com.microsoft.VSCode", "Code", "com.microsoft.VSCode", true,
        AppCategory::deepWork } };
    struct Case {
        const char* label;
        ActivitySnapshot snapshot;
        const char* bundle;
        const char* name;
    };
    const Case cases[] = {
        { "monitored app: the user's name wins", snapshotIn("com.microsoft.VSCode", "Visual Studio Code"),
            "com.microsoft.VSCode", "Code" },
        { "other app: the desktop's name", snapshotIn("org.gnome.TextEditor", "Text Editor"), "org.gnome.TextEditor",
            "Text Editor" },
        { "nothing known", snapshotIn(std::nullopt, std::nullopt), "unknown", "Unknown" },
        { "a name without an identifier", snapshotIn(std::nullopt, "Terminal"), "unknown", "Terminal" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The identifier falls back to "unknown" when the snapshot has none, even if it has a
        // name.
        QString bundle = HistoryRecording::sessionBundleIdentifier(c.snapshot);
        EXPECT_EQ(bundle, c.bundle);
        // The name is chosen in order: the monitored app's name, then the snapshot's name, then
        // "Unknown".
        EXPECT_EQ(HistoryRecording::sessionAppName(bundle, monitored, c.snapshot), c.name);
    }
}

TEST_F(HistoryRecordingTest, FocusSessionRowIsWrittenAtStartAndClosedAtEnd)
{
    store.open();
    // The row is saved at once, with no end time and a duration of zero.
    auto row = HistoryRecording::beginFocusSession(
        &store.context(), persistence, snapshotIn("com.figma.Desktop", "Figma"), AppCategory::design, {}, clock.now());
    ASSERT_TRUE(row);
    {
        auto rows = storedRows<StoredFocusSession>(store);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->id, row->id);
        EXPECT_EQ(rows[0]->startedAt, clock.now());
        EXPECT_EQ(rows[0]->endedAt, std::nullopt);
        EXPECT_EQ(rows[0]->appBundleIdentifier, "com.figma.Desktop");
        EXPECT_EQ(rows[0]->categoryRawValue, "design");
        EXPECT_EQ(rows[0]->durationSeconds, 0);
        // From here on the row from the reopened store is the one that gets ended.
        row = rows[0];
    }

    clock.advance(1500.5);
    HistoryRecording::endFocusSession(&store.context(), persistence, row, 1500.5, clock.now());
    // Dropping the handle leaves the next read with only what endFocusSession saved.
    row.reset();
    auto rows = storedRows<StoredFocusSession>(store);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->endedAt, clock.now());
    EXPECT_EQ(rows[0]->durationSeconds, 1500.5);
}

TEST_F(HistoryRecordingTest, WithoutAContextTheRowLivesOnlyInMemory)
{
    auto row = HistoryRecording::beginFocusSession(
        nullptr, persistence, snapshotIn("md.obsidian", "Obsidian"), AppCategory::deepWork, {}, clock.now());
    ASSERT_TRUE(row);
    row->peakCognitiveLoad = 72;
    // The duration takes the new value, but the peak load only rises: 40 leaves 72, and 81 below
    // replaces it.
    HistoryRecording::updateFocusSession(row, 45, 40);
    EXPECT_EQ(row->peakCognitiveLoad, 72);
    EXPECT_EQ(row->durationSeconds, 45);
    HistoryRecording::updateFocusSession(row, 50, 81);
    EXPECT_EQ(row->peakCognitiveLoad, 81);
    HistoryRecording::updateFocusSession(nullptr, 50, 90); // no row: nothing to do
    HistoryRecording::endFocusSession(nullptr, persistence, row, 60, clock.now() + 60);
    EXPECT_EQ(row->endedAt, clock.now() + 60);
    EXPECT_EQ(row->durationSeconds, 60);
    HistoryRecording::endFocusSession(nullptr, persistence, nullptr, 60, clock.now());
    // With a null context nothing reached the store.
    EXPECT_TRUE(storedRows<StoredFocusSession>(store).empty());
}

TEST_F(HistoryRecordingTest, BreakPassedPromptAndReflectionRows)
{
    store.open();
    // A walk planned for 600 s that ended after 100 s, stored as not completed.
    HistoryRecording::recordRecoverySession(
        store.context(), persistence, RecoveryType::walk, 600, 100, false, clock.now());
    HistoryRecording::recordPassedPrompt(store.context(), persistence, RecoveryTriggerLevel::highPriority, clock.now());
    HistoryRecording::recordReflection(
        store.context(), persistence, RecoveryType::stretch, ReflectionOutcome::worse, clock.now());

    auto breaks = storedRows<StoredRecoverySession>(store);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0]->startedAt, clock.now());
    EXPECT_EQ(breaks[0]->endedAt, clock.now());
    EXPECT_EQ(breaks[0]->typeRawValue, "walk");
    EXPECT_EQ(breaks[0]->plannedDurationSeconds, 600);
    EXPECT_EQ(breaks[0]->completedDurationSeconds, 100);
    EXPECT_FALSE(breaks[0]->wasCompleted);

    auto passed = store.context().fetch<StoredPassedPrompt>();
    ASSERT_TRUE(passed);
    ASSERT_EQ(passed->size(), 1u);
    // The high-priority level is stored as its raw value 3.
    EXPECT_EQ(passed->front()->levelRawValue, 3);
    EXPECT_EQ(passed->front()->occurredAt, clock.now());

    auto reflections = store.context().fetch<StoredReflection>();
    ASSERT_TRUE(reflections);
    ASSERT_EQ(reflections->size(), 1u);
    EXPECT_EQ(reflections->front()->recoveryTypeRawValue, "stretch");
    EXPECT_EQ(reflections->front()->outcomeRawValue, "worse");
}

TEST_F(HistoryRecordingTest, FailedSaveIsCountedAndTheCallGoesOn)
{
    store.open();
    store.setWritesFail(true);
    HistoryRecording::recordPassedPrompt(store.context(), persistence, RecoveryTriggerLevel::light, clock.now());
    HistoryRecording::recordReflection(
        store.context(), persistence, RecoveryType::eyes, ReflectionOutcome::better, clock.now());
    // Each failed save adds one to the consecutive failures, and the second call still ran after
    // the first failed.
    EXPECT_EQ(persistence.consecutiveFailures(), 2);
}
