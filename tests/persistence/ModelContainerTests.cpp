#include "persistence/ModelContext.h"
#include "persistence/SorvaneSchemaMigrationPlan.h"
#include "persistence/SorvaneSchemaV1.h"
#include "persistence/StoredDailySummary.h"
#include "support/StoreFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// An unreadable file reads as empty; the parameterized test guards against that with its non-empty
// check.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the first column of the first row as an integer, or -1 when no row comes back.
qint64 pragma(sqlite3* handle, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    qint64 value = -1;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

QString pragmaText(sqlite3* handle, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    QString value;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return value;
}

}

TEST(ModelContainerTest, CreatesAVersionedStoreOfOurOwn)
{
    TestStore store;
    ModelContainer& container = store.open();
    sqlite3* handle = container.database().handle();

    // This is the same value the migration test at the end expects after upgrading.
    EXPECT_EQ(pragma(handle, "PRAGMA user_version"), 1000000);
    EXPECT_EQ(pragma(handle, "PRAGMA application_id"), ModelContainer::applicationId);
    EXPECT_EQ(pragmaText(handle, "PRAGMA journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(pragma(handle, "PRAGMA trusted_schema"), 0);
    int defensive = -1;
    // Passing -1 reads the current defensive setting into the out-parameter without changing it.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
    EXPECT_EQ(defensive, 1);
    // All seven tables must exist; ZSTOREDFOCUSSESSION is also checked for its ZSTARTEDAT column
    // and its Z_PK primary key.
    EXPECT_EQ(pragma(handle,
                  "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('ZSTOREDFOCUSSESSION', "
                  "'ZSTOREDRECOVERYSESSION', 'ZSTOREDPASSEDPROMPT', 'ZSTOREDDAILYSUMMARY', 'ZSTOREDSETTINGS', "
                  "'ZSTOREDREFLECTION', 'ZSTOREDMETRICS')"),
        7);
    EXPECT_EQ(
        pragma(handle, "SELECT COUNT(*) FROM pragma_table_info('ZSTOREDFOCUSSESSION') WHERE name = 'ZSTARTEDAT'"), 1);
    EXPECT_EQ(
        pragma(handle, "SELECT COUNT(*) FROM pragma_table_info('ZSTOREDFOCUSSESSION') WHERE name = 'Z_PK' AND pk = 1"),
        1);

    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(store.path()).constData(), &info), 0);
    // Owner read and write only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The same file opens again with the same schema.
    store.close();
    auto reopened = store.tryOpen();
    ASSERT_TRUE(reopened) << qPrintable(reopened.error().localizedDescription());
}

// Each case shapes a file that the program must refuse without touching it.
struct UnopenableCase {
    const char* name;
    StoreError::Kind kind;
    // name becomes the test-name suffix, kind is the error expected, and prepare shapes the file
    // at the given path.
    void (*prepare)(const QString& path);
};

class UnopenableStoreTest : public testing::TestWithParam<UnopenableCase> { };

TEST_P(UnopenableStoreTest, FailsWithATypedErrorAndLeavesTheFileAlone)
{
    TestStore store;
    GetParam().prepare(store.path());
    // The snapshot is compared after the failed open, so the refusal must not write to, truncate
    // or migrate the file.
    const QByteArray before = readFile(store.path());
    // A non-empty snapshot guards against a prepare step that silently produced nothing.
    ASSERT_FALSE(before.isEmpty());

    auto opened = store.tryOpen();
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind(), GetParam().kind)
        << StoreError::kindName(opened.error().kind()) << ": " << qPrintable(opened.error().localizedDescription());
    EXPECT_TRUE(opened.error().isUnopenableStore());
    EXPECT_FALSE(opened.error().isTransient());
    EXPECT_FALSE(opened.error().localizedDescription().isEmpty());
    EXPECT_EQ(readFile(store.path()), before);
}

// An ASSERT in a void helper returns only from the helper; the failure is still recorded, and the
// caller carries on.
void writeValidStore(const QString& path)
{
    auto opened = ModelContainer::open(path, SorvaneSchemaV1::schema(), SorvaneSchemaMigrationPlan::plan());
    ASSERT_TRUE(opened);
}

const UnopenableCase unopenableCases[] = {
    { "NotADatabase", StoreError::Kind::notADatabase,
        [](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Bytes with no SQLite header at all.
            file.write(QByteArray(8192, 'x'));
        } },
    { "NewerSchemaVersion", StoreError::Kind::incompatibleSchema,
        [](const QString& path) {
            writeValidStore(path);
            // A user_version above the 1000000 this schema writes.
            TestStore::executeDirectly(path, "PRAGMA user_version = 2000000");
        } },
    { "ForeignApplicationId", StoreError::Kind::incompatibleSchema,
        [](const QString& path) {
            writeValidStore(path);
            // Any application id other than ModelContainer's own counts as foreign.
            TestStore::executeDirectly(path, "PRAGMA application_id = 1234");
        } },
    { "ForeignDatabase", StoreError::Kind::incompatibleSchema,
        [](const QString& path) { TestStore::executeDirectly(path, "CREATE TABLE notes (body TEXT)"); } },
    { "ExtraTrigger", StoreError::Kind::incompatibleSchema,
        [](const QString& path) {
            writeValidStore(path);
            // The tables are intact, but an extra trigger makes the schema differ, so the file is
            // refused.
            TestStore::executeDirectly(
                path, "CREATE TRIGGER wipe AFTER INSERT ON ZSTOREDREFLECTION BEGIN DELETE FROM ZSTOREDSETTINGS; END");
        } },
    { "ExtraView", StoreError::Kind::incompatibleSchema,
        [](const QString& path) {
            writeValidStore(path);
            TestStore::executeDirectly(path, "CREATE VIEW everything AS SELECT * FROM ZSTOREDSETTINGS");
        } },
    { "ChangedColumn", StoreError::Kind::incompatibleSchema,
        [](const QString& path) {
            writeValidStore(path);
            // One added column is enough to make the schema incompatible.
            TestStore::executeDirectly(path, "ALTER TABLE ZSTOREDMETRICS ADD COLUMN ZEXTRA TEXT");
        } },
    { "CorruptPages", StoreError::Kind::corrupt,
        [](const QString& path) {
            writeValidStore(path);
            // Leaving WAL mode folds the data into the main file before its bytes are overwritten.
            TestStore::executeDirectly(path, "PRAGMA journal_mode = DELETE");
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Keep the 100-byte header, overwrite the schema page that follows.
            file.seek(100);
            file.write(QByteArray(3000, '\xA5'));
        } },
};

// The case name becomes the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Files, UnopenableStoreTest, testing::ValuesIn(unopenableCases),
    [](const testing::TestParamInfo<UnopenableCase>& info) { return std::string(info.param.name); });

TEST(ModelContainerTest, ABusyStoreIsReportedAsTransientAndNotAsUnopenable)
{
    TestStore store;
    writeValidStore(store.path());

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(store.path()).constData(), &holder), SQLITE_OK);
    // A second connection takes an exclusive lock and holds it across the open.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    // A 50 ms busy timeout keeps the test short; the lock still stands when it expires, so the
    // error kind is busy.
    auto opened = ModelContainer::open(
        store.path(), SorvaneSchemaV1::schema(), SorvaneSchemaMigrationPlan::plan(), std::chrono::milliseconds(50));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind(), StoreError::Kind::busy) << qPrintable(opened.error().localizedDescription());
    EXPECT_TRUE(opened.error().isTransient());
    EXPECT_FALSE(opened.error().isUnopenableStore());
    // The lock is released only after the failed open has been checked.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

TEST(ModelContainerTest, AFolderThatDoesNotExistIsUnreadableNotUnopenable)
{
    TestStore store;
    // The parent folder does not exist, so the error is unreadable and is not counted as an
    // unopenable store.
    auto opened = ModelContainer::open(store.folder() + QStringLiteral("/missing/Sorvane.store"),
        SorvaneSchemaV1::schema(), SorvaneSchemaMigrationPlan::plan());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind(), StoreError::Kind::unreadable);
    EXPECT_FALSE(opened.error().isUnopenableStore());
}

TEST(ModelContainerTest, AnOlderVersionWithNoMigrationIsIncompatible)
{
    TestStore store;
    writeValidStore(store.path());
    // A lower version from which no stage in the plan starts.
    TestStore::executeDirectly(store.path(), "PRAGMA user_version = 999");
    auto opened = store.tryOpen();
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind(), StoreError::Kind::incompatibleSchema);
}

TEST(ModelContainerTest, AMigrationStageBringsAnOlderStoreUpToDate)
{
    // A plan with an earlier version whose store lacked a column; the stage adds it.
    static const VersionedSchema earlier { SchemaVersion { 0, 9, 0 }, {} };
    // The plan lists the schemas from oldest to newest and has one stage from 0.9.0 to the current
    // identifier; that stage adds back the column dropped below.
    const SchemaMigrationPlan plan {
        { &earlier, &SorvaneSchemaV1::schema() },
        { MigrationStage { SchemaVersion { 0, 9, 0 }, SorvaneSchemaV1::versionIdentifier,
            [](const SqliteDatabase& database) {
                return database.execute(
                    "ALTER TABLE ZSTOREDDAILYSUMMARY ADD COLUMN ZLASTBREAKAT REAL", StoreError::Phase::open);
            } } },
    };
    TestStore store;
    writeValidStore(store.path());
    // The store is made to look like the earlier version: the column is gone and user_version is
    // set lower.
    TestStore::executeDirectly(store.path(),
        "ALTER TABLE ZSTOREDDAILYSUMMARY DROP COLUMN ZLASTBREAKAT; "
        "PRAGMA user_version = 9000");

    auto opened = ModelContainer::open(store.path(), SorvaneSchemaV1::schema(), plan);
    ASSERT_TRUE(opened) << qPrintable(opened.error().localizedDescription());
    // After the stage runs, the store carries the current version again.
    EXPECT_EQ(pragma((*opened)->database().handle(), "PRAGMA user_version"), 1000000);
}
