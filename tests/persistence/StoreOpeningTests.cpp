/*
 * Drives the production store opening path against real files under temporary XDG directories.
 * Cases cover a good store, a file that is not a database, a store with a damaged table page, a
 * store paired with another database's write-ahead log, a store whose quarantine rename fails, one
 * locked by another connection, and a second open while the first is still held. The fixture's
 * open passes the failing file operations, a manual clock, the standard user defaults and a sink
 * that collects process log lines. Tests can then assert on the quarantine file name, the logged
 * line and the stored reset flag. A separate test kills a child writer mid-stream and checks that
 * every id it reported survives.
 */
#include "model/UserDefaults.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/SorvaneSchemaMigrationPlan.h"
#include "persistence/SorvaneSchemaV1.h"
#include "persistence/StoreOpening.h"
#include "persistence/StoredPassedPrompt.h"
#include "support/FailingFileOperations.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Op = FailingFileOperations::Operation;

class StoreOpeningTest : public ::testing::Test {
protected:
    QString folder() const { return dirs.dataHome() + "/com.sorvane.app"; }
    QString store() const { return folder() + "/Sorvane.store"; }

    // The folder is created first because no store exists yet. A failing ASSERT here only returns
    // from this helper, so the calling test carries on.
    void writeStore(const QByteArray& bytes)
    {
        QDir().mkpath(folder());
        QFile file(store());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Every call uses the same collaborators. Each log line is appended to processLog, so tests
    // can count and match what was reported.
    Result<StoreOpening::OpenedStore, StoreOpening::FatalStop> open()
    {
        return StoreOpening::openProductionStore(
            files, clock, UserDefaults::standard(), [this](const QString& line) { processLog << line; });
    }

    TempXdgDirs dirs;
    // A fixed instant makes the quarantine suffix predictable. Its time part appears in file names
    // with hyphens instead of colons, as in 14-05-09.
    ManualClock clock { Date::fromQDateTime(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::UTC)) };
    // failOn arms a failure for one operation keyed by a string. It is used below to make the
    // quarantine rename fail.
    FailingFileOperations files;
    QStringList processLog;
};

TEST_F(StoreOpeningTest, AGoodStoreOpensWithoutSideEffects)
{
    {
        // The inner scope releases the first opened store before reopening. While it is held, a
        // second open is refused, as the last fixture test shows.
        auto opened = open();
        ASSERT_TRUE(opened.hasValue()) << opened.error().message.toStdString();
        EXPECT_FALSE(opened->didResetCorruptStore);
        EXPECT_EQ(opened->path, store());
    }
    auto reopened = open();
    ASSERT_TRUE(reopened.hasValue());
    EXPECT_TRUE(processLog.isEmpty());
    // The key must be absent, not false: a clean open never writes the flag at all.
    EXPECT_FALSE(UserDefaults::standard().contains("didResetCorruptStore"));
}

TEST_F(StoreOpeningTest, AStoreThatIsNotADatabaseIsQuarantinedAndReplaced)
{
    // Four kilobytes of 'x' lack the SQLite file header, so the file cannot be read as a database.
    writeStore(QByteArray(4096, 'x'));
    // An empty write-ahead log beside the store checks that sidecars are moved with it and keep
    // their suffix after the timestamp.
    QFile(store() + "-wal").open(QIODevice::WriteOnly);
    auto opened = open();
    ASSERT_TRUE(opened.hasValue()) << opened.error().message.toStdString();
    EXPECT_TRUE(opened->didResetCorruptStore);
    EXPECT_EQ(UserDefaults::standard().boolValue("didResetCorruptStore"), std::optional<bool>(true));
    ASSERT_EQ(processLog.size(), 1);
    EXPECT_TRUE(processLog.first().startsWith("[Sorvane] Store failed to open ("));
    EXPECT_TRUE(processLog.first().endsWith("); quarantined and starting fresh."));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/Sorvane.store.corrupt-2025-03-07T14-05-09"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/Sorvane.store.corrupt-2025-03-07T14-05-09-wal"));
    // A successful fetch shows that the fresh store was created with the schema.
    EXPECT_TRUE(opened->container->mainContext().fetch<StoredPassedPrompt>().hasValue());
}

// A missing file reads as a marker rather than as empty bytes, so it never equals real contents.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST_F(StoreOpeningTest, AStoreThatFailsTheQuickCheckIsQuarantinedUntouched)
{
    {
        auto created = open();
        ASSERT_TRUE(created.hasValue());
    }
    // A damaged table page: the file still opens, but every read and write of that table fails.
    qint64 rootPage = 0;
    {
        // Looks up the table's root page through a separate raw connection, which is closed before
        // the file is edited.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(store()).constData(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'ZSTOREDPASSEDPROMPT'", -1,
                      &statement, nullptr),
            SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        rootPage = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    {
        QFile file(store());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Pages are counted from 1 and taken as 4096 bytes, so root page 3 would start at byte
        // 8192. Overwriting its first 64 bytes with 0xff spoils the page header.
        ASSERT_TRUE(file.seek((rootPage - 1) * 4096));
        file.write(QByteArray(64, '\xff'));
    }
    // Captured before opening, so the comparison below shows the file was moved aside byte for
    // byte, with nothing repaired or checkpointed into it.
    const QByteArray damaged = contents(store());

    auto opened = open();
    ASSERT_TRUE(opened.hasValue()) << opened.error().message.toStdString();
    EXPECT_TRUE(opened->didResetCorruptStore);
    EXPECT_EQ(contents(folder() + "/Sorvane.store.corrupt-2025-03-07T14-05-09"), damaged);
    EXPECT_TRUE(opened->container->mainContext().fetch<StoredPassedPrompt>().hasValue());
}

TEST_F(StoreOpeningTest, AForeignLogBesideTheStoreIsSetAsideWithItByteForByte)
{
    {
        auto created = open();
        ASSERT_TRUE(created.hasValue());
    }
    // Another database's write-ahead log, as a sync tool or a partial restore can leave it.
    const QString other = dirs.root() + "/other.db";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(other).constData(), &writer), SQLITE_OK);
    // With autocheckpoint off, the insert stays in other.db-wal and is not folded into the
    // database, so the copied log is non-empty.
    ASSERT_EQ(sqlite3_exec(writer,
                  "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; PRAGMA application_id=77;"
                  "CREATE TABLE notes(x); INSERT INTO notes VALUES ('not ours');",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The log is copied while the writer is still open, because closing the last connection
    // checkpoints and removes the WAL file.
    ASSERT_TRUE(QFile::copy(other + "-wal", store() + "-wal"));
    sqlite3_close(writer);
    const QByteArray store0 = contents(store());
    const QByteArray log0 = contents(store() + "-wal");
    ASSERT_GT(log0.size(), 0);

    auto opened = open();
    ASSERT_TRUE(opened.hasValue()) << opened.error().message.toStdString();
    EXPECT_TRUE(opened->didResetCorruptStore);
    const QString aside = folder() + "/Sorvane.store.corrupt-2025-03-07T14-05-09";
    EXPECT_EQ(contents(aside), store0);
    EXPECT_EQ(contents(aside + "-wal"), log0);
    // No temporary copy may be left behind. The pattern starts with a dot, so QDir::Hidden is
    // needed for entryList to list such files.
    EXPECT_EQ(QDir(folder()).entryList({ ".sorvane-copy-*" }, QDir::AllEntries | QDir::Hidden), QStringList {});
}

TEST_F(StoreOpeningTest, AStoreThatCannotBeMovedAsideStopsTheLaunch)
{
    writeStore(QByteArray(4096, 'x'));
    // When the rename to the quarantine name fails, the launch must stop, the store must stay
    // where it was and the reset flag must stay unset.
    files.failOn(Op::rename, "corrupt");
    auto opened = open();
    ASSERT_FALSE(opened.hasValue());
    EXPECT_TRUE(opened.error().message.startsWith("Could not create ModelContainer: "));
    EXPECT_TRUE(QFileInfo::exists(store()));
    EXPECT_FALSE(UserDefaults::standard().contains("didResetCorruptStore"));
}

TEST_F(StoreOpeningTest, ALockedStoreStopsAndStaysInPlace)
{
    {
        auto created = open();
        ASSERT_TRUE(created.hasValue());
    }
    // Another program holds the database exclusively; its data may be fine, so nothing is moved.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(store()).constData(), &holder), SQLITE_OK);
    // Exclusive locking mode plus an open exclusive transaction keeps the lock held across the
    // open attempt below.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    auto opened = open();
    // The lock is released before any assertion, so a failed ASSERT cannot return with it still
    // held.
    sqlite3_close(holder);
    ASSERT_FALSE(opened.hasValue());
    EXPECT_TRUE(opened.error().message.contains("left in place")) << opened.error().message.toStdString();
    EXPECT_TRUE(processLog.isEmpty());
    EXPECT_EQ(QDir(folder()).entryList({ "Sorvane.store.corrupt-*" }, QDir::Files), QStringList {});
    EXPECT_FALSE(UserDefaults::standard().contains("didResetCorruptStore"));
}

TEST_F(StoreOpeningTest, ASecondProcessIsRefusedWhileTheFirstHoldsTheStore)
{
    // first stays alive for the whole test, so its hold on the store is active during the second
    // open.
    auto first = open();
    ASSERT_TRUE(first.hasValue());
    auto second = open();
    ASSERT_FALSE(second.hasValue());
    EXPECT_TRUE(second.error().message.startsWith("Another Sorvane process is using the store"));
}

TEST(StoreDurabilityTest, AKilledWriterLeavesASoundStoreWithEverySavedRow)
{
    TempXdgDirs dirs;
    const QString path = dirs.dataHome() + "/Sorvane.store";
    QProcess writer;
    // STORE_WRITER_CHILD names the child executable, which prints one id per completed save.
    writer.start(QStringLiteral(STORE_WRITER_CHILD), { path });
    ASSERT_TRUE(writer.waitForStarted());

    QByteArray output;
    // Reads until 300 lines arrive or the child stops, waiting up to five seconds per read. An
    // early exit fails at the next check, which shows the child's stderr.
    while (output.count('\n') < 300 && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(5000);
        output += writer.readAllStandardOutput();
    }
    ASSERT_GE(output.count('\n'), 300) << writer.readAllStandardError().toStdString();
    // QProcess::kill sends SIGKILL on Unix, so the child gets no chance to close the store. Output
    // read after the kill picks up lines flushed before it died.
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished());
    output += writer.readAllStandardOutput();

    QSet<QString> reported;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.isEmpty())
            reported.insert(QString::fromLatin1(line));
    }

    sqlite3* db = nullptr;
    // Opening without SQLITE_OPEN_CREATE makes a missing store fail here instead of being created
    // empty.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    // integrity_check returns a single row reading "ok" when the file is sound.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    auto container = ModelContainer::open(path, SorvaneSchemaV1::schema(), SorvaneSchemaMigrationPlan::plan());
    ASSERT_TRUE(container.hasValue());
    auto rows = (*container)->mainContext().fetch<StoredPassedPrompt>();
    ASSERT_TRUE(rows.hasValue());
    QSet<QString> stored;
    for (const auto& row : *rows)
        stored.insert(row->id.toString(QUuid::WithoutBraces));
    // QSet::contains with a set is a subset test. The store may hold extra rows that were saved
    // but not printed before the kill.
    EXPECT_TRUE(stored.contains(reported)) << reported.size() << " reported, " << stored.size() << " stored";
}

}
