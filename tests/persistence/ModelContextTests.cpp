/*
 * Exercises ModelContext against a real SQLite file opened through TestStore. One test saves an
 * object of every stored model, reopens the store and reads each field back. The rest check four
 * things. The context hands out one shared object per row and saves edits to it even after callers
 * drop it. Fetches and aggregates fold pending inserts, edits and removals into what SQLite
 * returns. Inserts that repeat a unique key update the stored row, and a failed save writes
 * nothing while keeping its pending work. countRows reads the file over its own connection, so
 * on-disk assertions do not depend on the context under test.
 */
#include "persistence/ModelContext.h"
#include "persistence/StoredDailySummary.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredMetrics.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"
#include "persistence/StoredSettings.h"
#include "support/StoreFixtures.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Comparison = FetchCondition::Comparison;

// Opens a separate read-only connection on the store file, so the count shows only committed rows
// and ignores anything still pending in a context.
qint64 countRows(const QString& path, const char* table)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // The table name is appended unquoted, so callers pass the store's literal table names such as
    // ZSTOREDFOCUSSESSION.
    const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table;
    sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr);
    // Stays -1 unless the step yields a row; open and prepare results are not checked, so any
    // failure on the way shows up as -1.
    qint64 count = -1;
    if (sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return count;
}

// Builds an open-ended deepWork session with a fresh id and zero peak load. The app argument lets
// tests tell apart sessions that are otherwise equal under the sort.
std::shared_ptr<StoredFocusSession> focusSession(
    double startedAt, double duration, const char* app = "com.example.editor")
{
    return std::make_shared<StoredFocusSession>(QUuid::createUuid(), Date::fromReference(startedAt), std::nullopt,
        QString::fromLatin1(app), QStringLiteral("Editor"), duration, 0, AppCategory::deepWork);
}

// Records a fetch failure as a non-fatal test failure carrying the store's message. It then
// returns an empty vector, so the caller's size assertion reports the problem instead of
// dereferencing an error.
template<typename T> std::vector<std::shared_ptr<T>> fetchAll(ModelContext& context, FetchDescriptor<T> descriptor = {})
{
    auto rows = context.fetch(descriptor);
    EXPECT_TRUE(rows) << (rows ? "" : qPrintable(rows.error().localizedDescription()));
    return rows ? *rows : std::vector<std::shared_ptr<T>> {};
}

// Projects sessions to their durations in fetch order, so one vector comparison checks both which
// rows came back and how they were sorted.
std::vector<double> durations(const std::vector<std::shared_ptr<StoredFocusSession>>& sessions)
{
    std::vector<double> values;
    for (const auto& session : sessions)
        values.push_back(session->durationSeconds);
    return values;
}

}

TEST(ModelContextTest, EveryModelSurvivesASaveAndAReopen)
{
    TestStore store;
    store.open();
    const QUuid focusId = QUuid::createUuid();
    const QUuid recoveryId = QUuid::createUuid();
    const QUuid promptId = QUuid::createUuid();
    const QUuid reflectionId = QUuid::createUuid();
    ModelContext& context = store.context();
    // The fractional start and duration and the non-ASCII app name check that doubles and text
    // come back from SQLite unchanged.
    context.insert(std::make_shared<StoredFocusSession>(focusId, Date::fromReference(1000.5), std::nullopt,
        QStringLiteral("com.microsoft.VSCode"), QStringLiteral("VS Code — Ünïcode"), 61.25, 87, AppCategory::design));
    context.insert(std::make_shared<StoredRecoverySession>(
        recoveryId, Date::fromReference(2000), Date::fromReference(2000), RecoveryType::breathe, 120, 119.5, true));
    context.insert(
        std::make_shared<StoredPassedPrompt>(promptId, Date::fromReference(3000), RecoveryTriggerLevel::immersive));
    context.insert(std::make_shared<StoredDailySummary>(
        QStringLiteral("2026-3-9"), 3600.5, 3, 97, Date::fromReference(4000), Date::fromReference(3900), std::nullopt));
    context.insert(std::make_shared<StoredReflection>(
        reflectionId, Date::fromReference(5000), RecoveryType::walk, ReflectionOutcome::better));
    context.insert(
        std::make_shared<StoredMetrics>(QStringLiteral("metrics"), 1, 2, 3, 4, 5, Date::fromReference(6000)));
    const QList<MonitoredApp> apps {
        { "com.example.a", "A", "com.example.a", true, AppCategory::meeting },
        { "com.example.b", "B", "com.example.b", false, AppCategory::design },
    };
    // The enabled list holds a duplicate to show it is stored as given, not collapsed like a set.
    auto settings = std::make_shared<StoredSettings>(QStringLiteral("default"), MessagePersonality::stoic, apps,
        QStringList { QStringLiteral("x"), QStringLiteral("x") }, SensitivityPreset::strict);
    // These fields are set after construction. criticalAlertSoundEnabled is never set, yet it is
    // expected to read back true.
    settings->lastCalibrationAt = Date::fromReference(7000);
    settings->sensitivityIsManual = true;
    settings->criticalAlertVolume = 0.55;
    context.insert(settings);
    ASSERT_TRUE(context.save());
    // What was just written counts as clean, whatever form SQLite handed the values back in.
    EXPECT_FALSE(context.hasChanges());

    // The store is opened again, and every check below reads through the reopened store's context
    // rather than the one that did the writes.
    store.open();
    ModelContext& reopened = store.context();

    const auto settingsRows = fetchAll<StoredSettings>(reopened);
    ASSERT_EQ(settingsRows.size(), 1u);
    EXPECT_EQ(settingsRows[0]->id, QStringLiteral("default"));
    // The whole app list is compared, including each entry's flag and category.
    EXPECT_EQ(settingsRows[0]->monitoredApps(), apps);
    EXPECT_EQ(settingsRows[0]->enabledBundleIdentifiers, (QStringList { QStringLiteral("x"), QStringLiteral("x") }));
    // Enums are stored as their raw string names; the trigger level below is instead stored as an
    // integer, with immersive read back as 4.
    EXPECT_EQ(settingsRows[0]->personalityRawValue, QStringLiteral("stoic"));
    EXPECT_EQ(settingsRows[0]->sensitivityPresetRawValue, QStringLiteral("strict"));
    EXPECT_EQ(settingsRows[0]->lastCalibrationAt, std::optional<Date>(Date::fromReference(7000)));
    EXPECT_TRUE(settingsRows[0]->sensitivityIsManual);
    EXPECT_TRUE(settingsRows[0]->criticalAlertSoundEnabled);
    EXPECT_EQ(settingsRows[0]->criticalAlertVolume, 0.55);

    const auto sessions = fetchAll<StoredFocusSession>(reopened);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]->id, focusId);
    EXPECT_EQ(sessions[0]->startedAt, Date::fromReference(1000.5));
    EXPECT_FALSE(sessions[0]->endedAt.has_value());
    EXPECT_EQ(sessions[0]->appBundleIdentifier, QStringLiteral("com.microsoft.VSCode"));
    EXPECT_EQ(sessions[0]->appName, QStringLiteral("VS Code — Ünïcode"));
    EXPECT_EQ(sessions[0]->durationSeconds, 61.25);
    EXPECT_EQ(sessions[0]->peakCognitiveLoad, 87);
    EXPECT_EQ(sessions[0]->categoryRawValue, QStringLiteral("design"));
    // The identifier is assigned by the store on save, so a fetched object must carry one.
    EXPECT_TRUE(sessions[0]->persistentIdentifier().has_value());

    const auto recoveries = fetchAll<StoredRecoverySession>(reopened);
    ASSERT_EQ(recoveries.size(), 1u);
    EXPECT_EQ(recoveries[0]->id, recoveryId);
    EXPECT_EQ(recoveries[0]->endedAt, std::optional<Date>(Date::fromReference(2000)));
    EXPECT_EQ(recoveries[0]->typeRawValue, QStringLiteral("breathe"));
    EXPECT_EQ(recoveries[0]->plannedDurationSeconds, 120);
    EXPECT_EQ(recoveries[0]->completedDurationSeconds, 119.5);
    EXPECT_TRUE(recoveries[0]->wasCompleted);

    const auto prompts = fetchAll<StoredPassedPrompt>(reopened);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0]->id, promptId);
    EXPECT_EQ(prompts[0]->levelRawValue, 4);

    const auto days = fetchAll<StoredDailySummary>(reopened);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0]->dayKey, QStringLiteral("2026-3-9"));
    EXPECT_EQ(days[0]->focusSeconds, 3600.5);
    EXPECT_EQ(days[0]->breaksTaken, 3);
    EXPECT_EQ(days[0]->recoveryScore, 97);
    EXPECT_EQ(days[0]->lastUpdatedAt, Date::fromReference(4000));
    EXPECT_EQ(days[0]->focusAnchorAt, std::optional<Date>(Date::fromReference(3900)));
    EXPECT_FALSE(days[0]->lastBreakAt.has_value());

    const auto reflections = fetchAll<StoredReflection>(reopened);
    ASSERT_EQ(reflections.size(), 1u);
    EXPECT_EQ(reflections[0]->id, reflectionId);
    EXPECT_EQ(reflections[0]->recoveryTypeRawValue, QStringLiteral("walk"));
    EXPECT_EQ(reflections[0]->outcomeRawValue, QStringLiteral("better"));

    const auto metrics = fetchAll<StoredMetrics>(reopened);
    ASSERT_EQ(metrics.size(), 1u);
    EXPECT_EQ(metrics[0]->id, QStringLiteral("metrics"));
    EXPECT_EQ(std::vector<qint64>({ metrics[0]->promptsDelivered, metrics[0]->promptsAccepted,
                  metrics[0]->promptsSnoozed, metrics[0]->promptsDismissed, metrics[0]->recoveriesCompleted }),
        std::vector<qint64>({ 1, 2, 3, 4, 5 }));
}

TEST(ModelContextTest, KeepsOneObjectPerRowAndSavesChangesMadeToIt)
{
    TestStore store;
    store.open();
    ModelContext& context = store.context();
    // A zero-duration session is enough: this test only follows object identity and later edits.
    auto session = focusSession(100, 0);
    context.insert(session);
    ASSERT_TRUE(context.save());

    auto first = fetchAll<StoredFocusSession>(context);
    auto second = fetchAll<StoredFocusSession>(context);
    ASSERT_EQ(first.size(), 1u);
    // Both fetches return the very pointer that was inserted, because the context keeps one live
    // object per stored row.
    EXPECT_EQ(first[0], session);
    EXPECT_EQ(second[0], session);

    // A change made through one reference is seen through every other and written by save().
    session->durationSeconds = 900;
    session->peakCognitiveLoad = 64;
    // Assigning fields directly, with no call on the context, is enough to mark it changed.
    EXPECT_TRUE(context.hasChanges());
    ASSERT_TRUE(context.save());
    EXPECT_FALSE(context.hasChanges());

    // Dropping every local reference before the reopen means the checks can only see what save()
    // wrote to disk.
    session.reset();
    first.clear();
    second.clear();
    store.open();
    const auto reopened = fetchAll<StoredFocusSession>(store.context());
    ASSERT_EQ(reopened.size(), 1u);
    EXPECT_EQ(reopened[0]->durationSeconds, 900);
    EXPECT_EQ(reopened[0]->peakCognitiveLoad, 64);
}

TEST(ModelContextTest, AChangeToAnObjectNobodyHoldsIsStillSaved)
{
    TestStore store;
    store.open();
    ModelContext& context = store.context();
    context.insert(focusSession(100, 0));
    ASSERT_TRUE(context.save());

    // The fetched object is a temporary that dies at the end of this statement, so only the
    // context still knows about the edit.
    fetchAll<StoredFocusSession>(context).front()->durationSeconds = 42;
    // Another fetch in between must not drop the unsaved change.
    fetchAll<StoredPassedPrompt>(context);
    ASSERT_TRUE(context.save());
    store.open();
    EXPECT_EQ(fetchAll<StoredFocusSession>(store.context()).front()->durationSeconds, 42);
}

TEST(ModelContextTest, FetchesSeePendingInsertsChangesAndDeletes)
{
    TestStore store;
    store.open();
    ModelContext& context = store.context();
    auto early = focusSession(100, 30);
    auto middle = focusSession(200, 300);
    auto late = focusSession(300, 20);
    for (const auto& session : { early, middle, late })
        context.insert(session);
    ASSERT_TRUE(context.save());

    // The window is "started at 150 or later, longest first". Of the saved rows only middle (300)
    // and late (20) match.
    FetchDescriptor<StoredFocusSession> window;
    window.conditions.push_back(
        FetchCondition::where("startedAt", Comparison::greaterOrEqual, Date::fromReference(150)));
    window.sortBy.push_back(SortDescriptor { "durationSeconds", SortOrder::reverse });
    EXPECT_EQ(durations(fetchAll(context, window)), (std::vector<double> { 300, 20 }));

    // Not saved yet: a new row inside the window, a deleted one, and a stored row moved into it.
    context.insert(focusSession(250, 100));
    context.remove(middle);
    early->startedAt = Date::fromReference(400);
    EXPECT_EQ(durations(fetchAll(context, window)), (std::vector<double> { 100, 30, 20 }));

    // The limit is applied after the merged sort: 100, 30, 20 is cut to 100, 30.
    window.fetchLimit = 2;
    EXPECT_EQ(durations(fetchAll(context, window)), (std::vector<double> { 100, 30 }));
    // The predicate runs in memory before the limit: of 100, 30 and 20 only 30 and 20 pass, and
    // both fit within the limit of 2.
    window.predicate = [](const StoredFocusSession& session) { return session.durationSeconds < 50; };
    EXPECT_EQ(durations(fetchAll(context, window)), (std::vector<double> { 30, 20 }));

    // Once saved, the same query answered by SQLite alone gives the same rows.
    ASSERT_TRUE(context.save());
    // With the predicate cleared, the conditions, sort and limit alone decide the result, now
    // taken from saved rows only.
    window.predicate = nullptr;
    EXPECT_EQ(durations(fetchAll(context, window)), (std::vector<double> { 100, 30 }));
    EXPECT_TRUE(middle->isDeleted());
    // Three rows remain on disk: early, late and the new insert. middle's row was deleted by the
    // save.
    EXPECT_EQ(countRows(store.path(), "ZSTOREDFOCUSSESSION"), 3);
}

TEST(ModelContextTest, TiesKeepStoreOrderAndUnsavedRowsComeLast)
{
    TestStore store;
    store.open();
    ModelContext& context = store.context();
    auto a = focusSession(100, 60, "a");
    auto b = focusSession(200, 60, "b");
    context.insert(a);
    context.insert(b);
    ASSERT_TRUE(context.save());
    // c starts earliest yet is expected last among equal durations. That shows unsaved rows follow
    // stored ties rather than being ordered by any other field.
    auto c = focusSession(50, 60, "c");
    context.insert(c);

    FetchDescriptor<StoredFocusSession> descriptor;
    descriptor.sortBy.push_back(SortDescriptor { "durationSeconds", SortOrder::reverse });
    const auto sessions = fetchAll(context, descriptor);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0], a);
    EXPECT_EQ(sessions[1], b);
    EXPECT_EQ(sessions[2], c);
}

TEST(ModelContextTest, AnInsertWithAStoredUniqueValueUpdatesThatRow)
{
    TestStore store;
    store.open();
    ModelContext& context = store.context();
    // Every summary shares the same dayKey, so the store keeps a single row for all of them.
    auto day = [](double focus, std::optional<Date> anchor) {
        return std::make_shared<StoredDailySummary>(
            QStringLiteral("2026-3-9"), focus, 1, 100, Date::fromReference(10), anchor, std::nullopt);
    };

    // Two inserts in one save, then a third in a later save.
    auto first = day(10, Date::fromReference(5));
    auto second = day(20, std::nullopt);
    context.insert(first);
    context.insert(second);
    ASSERT_TRUE(context.save());
    auto third = day(30, std::nullopt);
    context.insert(third);
    ASSERT_TRUE(context.save());

    // Three inserts with the same key leave one row on disk, holding the last value written (30).
    EXPECT_EQ(countRows(store.path(), "ZSTOREDDAILYSUMMARY"), 1);
    const auto rows = fetchAll<StoredDailySummary>(context);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->focusSeconds, 30);
    // Every object of the row shows what the row holds, and the absent anchor kept the stored one.
    for (const auto& object : { first, second, third }) {
        // Each inserted object is now bound to the same stored row and refreshed from it,
        // including first, whose focus of 10 was overwritten.
        EXPECT_EQ(object->persistentIdentifier(), rows[0]->persistentIdentifier());
        EXPECT_EQ(object->focusSeconds, 30);
        EXPECT_EQ(object->focusAnchorAt, std::optional<Date>(Date::fromReference(5)));
    }

    // A merged object stays tracked: its changes are saved too.
    third->breaksTaken = 7;
    ASSERT_TRUE(context.save());
    store.open();
    EXPECT_EQ(fetchAll<StoredDailySummary>(store.context()).front()->breaksTaken, 7);
}

TEST(ModelContextTest, AFailedSaveWritesNothingAndKeepsEveryPendingChange)
{
    TestStore store;
    store.open();
    ModelContext& context = store.context();
    auto kept = focusSession(100, 10);
    auto doomed = focusSession(200, 20);
    context.insert(kept);
    context.insert(doomed);
    ASSERT_TRUE(context.save());

    // Three kinds of pending work are queued before the failing save: a new row, a removal and an
    // edit.
    context.insert(focusSession(300, 30));
    context.remove(doomed);
    kept->durationSeconds = 11;
    store.setWritesFail(true);
    auto failed = context.save();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind(), StoreError::Kind::writeFailed);
    EXPECT_FALSE(failed.error().isUnopenableStore());
    // The error text is SQLite's own message, passed through unchanged.
    EXPECT_EQ(failed.error().localizedDescription(), QStringLiteral("attempt to write a readonly database"));

    EXPECT_TRUE(context.hasChanges());
    // The removal is not applied until a save succeeds, so doomed is not yet marked deleted.
    EXPECT_FALSE(doomed->isDeleted());
    // Fetches still show the pending state: the edited kept (11) first, and the unsaved insert
    // (30) last as an unsaved row; doomed is hidden.
    EXPECT_EQ(durations(fetchAll<StoredFocusSession>(context)), (std::vector<double> { 11, 30 }));
    // Nothing from the failed attempt reached the file: both originally saved rows are still
    // there.
    EXPECT_EQ(countRows(store.path(), "ZSTOREDFOCUSSESSION"), 2);

    store.setWritesFail(false);
    // The same pending work is written by the next save, without being re-queued.
    ASSERT_TRUE(context.save());
    EXPECT_TRUE(doomed->isDeleted());
    store.open();
    EXPECT_EQ(durations(fetchAll<StoredFocusSession>(store.context())), (std::vector<double> { 11, 30 }));
}

TEST(ModelContextTest, RemovingAnUnsavedInsertForgetsIt)
{
    TestStore store;
    store.open();
    ModelContext& context = store.context();
    auto session = focusSession(100, 10);
    context.insert(session);
    context.remove(session);
    // An insert that is removed before any save leaves nothing to write, and the object is
    // detached from the context.
    EXPECT_FALSE(context.hasChanges());
    EXPECT_TRUE(fetchAll<StoredFocusSession>(context).empty());
    EXPECT_EQ(session->modelContext(), nullptr);
}

TEST(ModelContextTest, AnUnknownAttributeIsAnInvalidRequest)
{
    TestStore store;
    store.open();
    FetchDescriptor<StoredFocusSession> descriptor;
    // The sort key names no known attribute of the model, so the fetch fails with invalidRequest
    // instead of returning rows.
    descriptor.sortBy.push_back(SortDescriptor { "durationSeconds; DROP TABLE ZSTOREDSETTINGS", SortOrder::forward });
    auto rows = store.context().fetch(descriptor);
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().kind(), StoreError::Kind::invalidRequest);
}

TEST(ModelContextTest, AggregatesAgreeWithFetchesWithAndWithoutPendingChanges)
{
    TestStore store;
    ModelContext& context = store.open().mainContext();
    auto first = focusSession(100, 600);
    context.insert(first);
    context.insert(focusSession(200, 300));
    context.insert(focusSession(900, 1000));
    ASSERT_TRUE(context.save());

    // The window is the half-open range [100, 900). It holds the saved sessions of 600 and 300, so
    // count 2 and sum 900; the session starting at 900 is excluded.
    const std::vector<FetchCondition> window { FetchCondition::where(
                                                   "startedAt", Comparison::greaterOrEqual, Date::fromReference(100)),
        FetchCondition::where("startedAt", Comparison::less, Date::fromReference(900)) };
    auto saved = context.aggregate<StoredFocusSession>(window, "durationSeconds");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->count, 2);
    EXPECT_EQ(saved->sum, 900);

    // Pending changes count as they do in a fetch.
    first->durationSeconds = 650;
    context.insert(focusSession(300, 50));
    context.insert(focusSession(950, 50));
    auto pending = context.aggregate<StoredFocusSession>(window, "durationSeconds");
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->count, 3);
    EXPECT_EQ(pending->sum, 1000);

    // An empty match is a success with count 0 and sum 0, not an error.
    auto none = context.aggregate<StoredFocusSession>(
        { FetchCondition::where("startedAt", Comparison::greater, Date::fromReference(5000)) }, "durationSeconds");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->count, 0);
    EXPECT_EQ(none->sum, 0);

    // An unknown attribute name makes aggregate fail, matching what a fetch does.
    EXPECT_FALSE(context.aggregate<StoredFocusSession>({}, "noSuchAttribute"));
}
