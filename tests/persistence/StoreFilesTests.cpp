/*
 * Tests the file-level handling of the store: locating and creating its folder, naming and
 * quarantining unopenable stores together with their sidecars, checkpointing the write-ahead log,
 * a daily single-file backup, cleaning up leftover copy folders, importing a legacy store, and the
 * store lock. The locator receives FailingFileOperations, so a test can make one chosen operation
 * fail, optionally only for a given path fragment. LogCapture collects messages of the persistence
 * category so that exact logging can be asserted. The clock is fixed at a UTC instant so that
 * timestamped names are predictable. Db opens SQLite directly, so fixtures are built and results
 * read without the code under test.
 */
#include "persistence/PersistenceStoreLocator.h"
#include "persistence/StoreLock.h"
#include "support/FailingFileOperations.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

using Op = FailingFileOperations::Operation;

// A raw connection for building fixtures and reading results, independent of the store layer.
class Db {
public:
    explicit Db(const QString& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
    {
        // An open failure is recorded, but the object is still constructed, so later calls run on
        // whatever handle SQLite set.
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr), SQLITE_OK)
            << path.toStdString();
    }
    ~Db() { sqlite3_close_v2(m_db); }
    // ASSERT_EQ inside a void helper ends only this call, not the calling test.
    void exec(const char* sql)
    {
        ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(m_db);
    }
    // Reads the first column of the first row. It returns -1 when the query yields no row.
    qint64 scalar(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
        qint64 value = -1;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }
    // Returns an empty string when the query yields no row.
    QString text(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
        QString value;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* m_db { nullptr };
};

// A missing or unreadable file hashes to an empty array. Tests compare hashes to prove that a
// file's bytes did not change.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first, so fixtures can be written into folders the code under
    // test has not made yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Sets both the access and the modification time to whole seconds. Tests use it to age a backup so
// that the once-a-day check sees it as taken on an earlier day.
void setModificationTime(const QString& path, Date date)
{
    const double unix = date.unixSeconds();
    timeval times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(unix);
    times[0].tv_usec = times[1].tv_usec = 0;
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

class StoreFilesTest : public ::testing::Test {
protected:
    QString folder() const { return dirs.dataHome() + "/com.sorvane.app"; }
    QString store() const { return folder() + "/Sorvane.store"; }
    QString backup() const { return folder() + "/Sorvane.store.backup"; }

    QStringList folderEntries() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    TempXdgDirs dirs;
    ScopedTimeZone zone { "Europe/Berlin" };
    // In the fixture's zone this UTC instant is 15:05 local time, so a timestamp showing 14 proves
    // that UTC is used.
    ManualClock clock { Date::fromQDateTime(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::UTC)) };
    FailingFileOperations files;
};

TEST_F(StoreFilesTest, TimestampIsUtcWithDashes)
{
    // Colons become dashes and the hour stays in UTC.
    EXPECT_EQ(PersistenceStoreLocator::timestamp(clock.now()), QStringLiteral("2025-03-07T14-05-09"));
}

// storeURL returns the path without creating the store file, and it creates the folder with mode
// 0700, so only the owner can enter it.
TEST_F(StoreFilesTest, StoreUrlCreatesAPrivateFolderAndNothingElse)
{
    const auto url = PersistenceStoreLocator::storeURL(files, clock);
    ASSERT_TRUE(url.hasValue());
    EXPECT_EQ(*url, store());
    EXPECT_FALSE(QFileInfo::exists(store()));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // With a store present nothing is imported, even when a legacy store waits.
    writeFile(store(), "existing");
    QDir().mkpath(dirs.dataHome() + "/com.tavrelo.app");
    Db(dirs.dataHome() + "/com.tavrelo.app/Tavrelo.store").exec("CREATE TABLE t(x)");
    ASSERT_TRUE(PersistenceStoreLocator::storeURL(files, clock).hasValue());
    // The store still holds its 8 bytes, "existing", so no import overwrote it.
    EXPECT_EQ(QFile(store()).size(), 8);
}

// A failed folder creation is logged exactly once, and the store path is still returned.
TEST_F(StoreFilesTest, FolderFailureIsLoggedAndTheLocationStillReturned)
{
    LogCapture log("com.sorvane.app.Persistence");
    files.failOn(Op::createDirectory);
    const auto url = PersistenceStoreLocator::storeURL(files, clock);
    ASSERT_TRUE(url.hasValue());
    EXPECT_EQ(*url, store());
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.messages().first().startsWith("Failed to create persistence directory: Injected failure"));
}

// The store and each sidecar that exists are renamed under one corrupt-timestamp name plus their
// own suffix; sidecars that were absent are not created.
TEST_F(StoreFilesTest, QuarantineMovesTheStoreAndWhicheverSidecarsExist)
{
    const struct {
        const char* name;
        QStringList sidecars;
    } cases[] = {
        { "no sidecars", {} },
        { "wal only", { "-wal" } },
        { "both", { "-wal", "-shm" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder so that earlier quarantines do not push the name
        // to a numbered variant.
        QDir(folder()).removeRecursively();
        writeFile(store(), "garbage");
        for (const QString& suffix : c.sidecars)
            writeFile(store() + suffix, suffix.toUtf8());
        LogCapture log("com.sorvane.app.Persistence");

        const auto moved = PersistenceStoreLocator::quarantineStore(store(), files, clock);
        ASSERT_TRUE(moved.has_value());
        const QString target = folder() + "/Sorvane.store.corrupt-2025-03-07T14-05-09";
        EXPECT_EQ(*moved, target);
        QStringList expected { "Sorvane.store.corrupt-2025-03-07T14-05-09" };
        for (const QString& suffix : c.sidecars)
            expected << "Sorvane.store.corrupt-2025-03-07T14-05-09" + suffix;
        expected.sort();
        EXPECT_EQ(folderEntries(), expected);
        EXPECT_TRUE(
            log.contains(QtWarningMsg, "Quarantined unopenable store to Sorvane.store.corrupt-2025-03-07T14-05-09"));
    }
}

TEST_F(StoreFilesTest, QuarantinesInOneSecondNeverReplaceEachOther)
{
    // A set-aside store is never deleted: a second (and third) quarantine within the same second,
    // or beside a leftover sidecar of that name, takes a name of its own.
    const QString first = folder() + "/Sorvane.store.corrupt-2025-03-07T14-05-09";
    // The second and third rounds find the base name taken and receive the suffixes -2 and -3,
    // with their -wal beside them.
    for (const char* contents : { "first", "second", "third" }) {
        writeFile(store(), contents);
        writeFile(store() + "-wal", QByteArray(contents) + "-wal");
        ASSERT_TRUE(PersistenceStoreLocator::quarantineStore(store(), files, clock).has_value());
    }
    // A leftover sidecar alone marks -4 as taken, so the fourth store must skip to -5 and leave
    // that sidecar untouched.
    writeFile(folder() + "/Sorvane.store.corrupt-2025-03-07T14-05-09-4-shm", "leftover");
    writeFile(store(), "fourth");
    const auto fourth = PersistenceStoreLocator::quarantineStore(store(), files, clock);

    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(read(first), "first");
    EXPECT_EQ(read(first + "-wal"), "first-wal");
    EXPECT_EQ(read(first + "-2"), "second");
    EXPECT_EQ(read(first + "-2-wal"), "second-wal");
    EXPECT_EQ(read(first + "-3"), "third");
    EXPECT_EQ(read(first + "-4-shm"), "leftover");
    EXPECT_EQ(fourth, std::optional<QString>(first + "-5"));
    EXPECT_EQ(read(first + "-5"), "fourth");
    EXPECT_FALSE(QFileInfo::exists(store()));
}

// With no store there is nothing to move. When the rename to the corrupt name fails, both files
// stay in place and one failure is logged.
TEST_F(StoreFilesTest, QuarantineWithoutAStoreOrWithAFailedMoveReturnsNothing)
{
    EXPECT_FALSE(PersistenceStoreLocator::quarantineStore(store(), files, clock).has_value());

    writeFile(store(), "garbage");
    writeFile(store() + "-wal", "wal");
    LogCapture log("com.sorvane.app.Persistence");
    files.failOn(Op::rename, "corrupt");
    EXPECT_FALSE(PersistenceStoreLocator::quarantineStore(store(), files, clock).has_value());
    EXPECT_TRUE(QFileInfo::exists(store()));
    EXPECT_TRUE(QFileInfo::exists(store() + "-wal"));
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.messages().first().startsWith("Failed to quarantine corrupt store: "));
}

// A checkpoint moves the logged frames into the main file, truncates -wal to zero bytes and logs
// once at info level.
TEST_F(StoreFilesTest, CheckpointTruncatesTheLogAndReportsFrames)
{
    QDir().mkpath(folder());
    Db writer(store());
    writer.exec("PRAGMA journal_mode=WAL");
    writer.exec("CREATE TABLE t(x)");
    writer.exec("INSERT INTO t VALUES (1), (2), (3)");
    ASSERT_GT(QFileInfo(store() + "-wal").size(), 0);

    LogCapture log("com.sorvane.app.Persistence");
    PersistenceStoreLocator::checkpointWriteAheadLog(store());
    EXPECT_EQ(QFileInfo(store() + "-wal").size(), 0);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().first().type, QtInfoMsg);
    EXPECT_TRUE(log.messages().first().startsWith("WAL checkpoint truncated "));

    // Nothing left to move, and no store at all: both silent.
    log.clear();
    // With the log already empty, or with no store, the calls log nothing, and a missing store is
    // not created.
    PersistenceStoreLocator::checkpointWriteAheadLog(store());
    PersistenceStoreLocator::checkpointWriteAheadLog(folder() + "/missing.store");
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder() + "/missing.store"));
}

// The backup is taken while the writer holds an open write transaction, so the copy must contain
// only the three committed rows.
TEST_F(StoreFilesTest, BackupIsAConsistentSingleFileCopyWhileAWriterIsActive)
{
    QDir().mkpath(folder());
    Db writer(store());
    writer.exec("PRAGMA journal_mode=WAL");
    writer.exec("CREATE TABLE t(x)");
    writer.exec("INSERT INTO t VALUES (1), (2), (3)");
    writer.exec("BEGIN IMMEDIATE");
    writer.exec("INSERT INTO t VALUES (4)");

    LogCapture log("com.sorvane.app.Persistence");
    PersistenceStoreLocator::backUpStoreIfNeeded(store(), files, clock);
    writer.exec("COMMIT");

    EXPECT_TRUE(log.contains(QtInfoMsg, "Updated daily dedicated store backup"));
    // The backup is a single file with no -wal or -shm of its own, and it has mode 0600.
    EXPECT_FALSE(QFileInfo::exists(backup() + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(backup() + "-shm"));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(backup()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    {
        Db copy(backup(), SQLITE_OPEN_READONLY);
        EXPECT_EQ(copy.text("PRAGMA integrity_check"), QStringLiteral("ok"));
        EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM t"), 3) << "only committed rows";
    }
    // No temporary files stay behind.
    EXPECT_EQ(folderEntries(),
        (QStringList { "Sorvane.store", "Sorvane.store-shm", "Sorvane.store-wal", "Sorvane.store.backup" }));
}

TEST_F(StoreFilesTest, BackupIsTakenAtMostOncePerCalendarDay)
{
    QDir().mkpath(folder());
    Db writer(store());
    writer.exec("CREATE TABLE t(x)");
    // File modification times come from the real system clock, so the test clock is moved to real
    // time so that the same-day comparison sees them on one day.
    clock.set(SystemClock::shared().now());

    // Missing: created.
    PersistenceStoreLocator::backUpStoreIfNeeded(store(), files, clock);
    ASSERT_TRUE(QFileInfo::exists(backup()));

    // Written earlier today: left alone.
    writer.exec("INSERT INTO t VALUES (1)");
    const QByteArray before = fileHash(backup());
    LogCapture log("com.sorvane.app.Persistence");
    // Even though the store changed, a backup from today is kept unchanged and nothing is logged.
    PersistenceStoreLocator::backUpStoreIfNeeded(store(), files, clock);
    EXPECT_EQ(fileHash(backup()), before);
    EXPECT_TRUE(log.entries().isEmpty());

    // Written yesterday: replaced.
    setModificationTime(backup(), clock.now() - 86400);
    PersistenceStoreLocator::backUpStoreIfNeeded(store(), files, clock);
    EXPECT_NE(fileHash(backup()), before);
    Db copy(backup(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(copy.scalar("SELECT COUNT(*) FROM t"), 1);
}

TEST_F(StoreFilesTest, AFailedBackupKeepsThePreviousOne)
{
    QDir().mkpath(folder());
    Db writer(store());
    writer.exec("CREATE TABLE t(x)");
    PersistenceStoreLocator::backUpStoreIfNeeded(store(), files, clock);
    writer.exec("INSERT INTO t VALUES (1)");
    const QByteArray previous = fileHash(backup());
    ASSERT_FALSE(previous.isEmpty());

    // One failure hits the sync of the temporary copy, the other the rename onto the backup name.
    // Either must leave the previous backup's bytes and remove the temporary files.
    const struct {
        const char* name;
        Op operation;
        QString path;
    } failures[] = {
        { "sync", Op::sync, "copy.store" },
        { "rename", Op::rename, "Sorvane.store.backup" },
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        // The modification time is aged on every round so that a backup is due each time.
        setModificationTime(backup(), clock.now() - 2 * 86400);
        files.failOn(failure.operation, failure.path);
        LogCapture log("com.sorvane.app.Persistence");
        PersistenceStoreLocator::backUpStoreIfNeeded(store(), files, clock);
        ASSERT_EQ(log.entries().size(), 1);
        EXPECT_TRUE(log.messages().first().startsWith("Could not back up dedicated store: "));
        EXPECT_EQ(fileHash(backup()), previous);
        EXPECT_EQ(folderEntries(), (QStringList { "Sorvane.store", "Sorvane.store.backup" }));
        // Clears the injected failure before the next case.
        files.reset();
    }
}

TEST_F(StoreFilesTest, StaleSidecarsBesideTheBackupAreRemoved)
{
    QDir().mkpath(folder());
    {
        Db writer(store());
        writer.exec("CREATE TABLE t(x)");
        writer.exec("INSERT INTO t VALUES (1)");
    }
    // A log beside an old backup would be replayed into the new one.
    writeFile(backup() + "-wal", QByteArray(4096, 'x'));
    PersistenceStoreLocator::backUpStoreIfNeeded(store(), files, clock);
    EXPECT_FALSE(QFileInfo::exists(backup() + "-wal"));
    Db copy(backup(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(copy.text("PRAGMA integrity_check"), QStringLiteral("ok"));
}

// Overwrites the first bytes of a table's root page, as a failing disk or a torn write would.
void damageTable(const QString& path, const char* table)
{
    // SQLite page numbers start at 1, so the root page begins at byte (rootPage - 1) * pageSize.
    qint64 rootPage = 0;
    qint64 pageSize = 0;
    {
        Db db(path);
        const QByteArray sql = QByteArray("SELECT rootpage FROM sqlite_schema WHERE name = '") + table + "'";
        rootPage = db.scalar(sql.constData());
        pageSize = db.scalar("PRAGMA page_size");
    }
    // Page 1 holds the schema. A root page above 1 means only the table is hit, and the file still
    // opens.
    ASSERT_GT(rootPage, 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((rootPage - 1) * pageSize));
    // 64 bytes of 0xff overwrite the page's b-tree header.
    file.write(QByteArray(64, '\xff'));
}

// The store still opens, but its copy fails the integrity check, so the copy is discarded, the old
// backup stays and one failure is logged.
TEST_F(StoreFilesTest, ACopyThatFailsTheCheckNeverReplacesTheBackup)
{
    QDir().mkpath(folder());
    {
        Db writer(store());
        writer.exec("CREATE TABLE t(x)");
        writer.exec("INSERT INTO t VALUES (1)");
    }
    PersistenceStoreLocator::backUpStoreIfNeeded(store(), files, clock);
    const QByteArray previous = fileHash(backup());
    ASSERT_FALSE(previous.isEmpty());

    damageTable(store(), "t");
    setModificationTime(backup(), clock.now() - 86400);
    LogCapture log("com.sorvane.app.Persistence");
    PersistenceStoreLocator::backUpStoreIfNeeded(store(), files, clock);
    EXPECT_EQ(fileHash(backup()), previous);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.messages().first().startsWith("Could not back up dedicated store: "));
    EXPECT_EQ(folderEntries(), (QStringList { "Sorvane.store", "Sorvane.store.backup" }));
}

// Only real folders with the copy-folder prefix are removed. The symbolic link with that prefix
// stays, and its target's contents stay too. The listing also shows that maintenance took a
// backup.
TEST_F(StoreFilesTest, MaintenanceRemovesCopyFoldersLeftByAKill)
{
    QDir().mkpath(folder());
    Db(store()).exec("CREATE TABLE t(x)");
    writeFile(folder() + "/.sorvane-copy-Ab12Cd/copy.store", "partial");
    writeFile(folder() + "/.sorvane-copy-Ef34Gh/source.store", "partial");
    // Only our own leftovers go: not a folder of another name, nor what a link of our pattern points to.
    writeFile(folder() + "/keep/file", "kept");
    writeFile(dirs.root() + "/elsewhere/file", "kept");
    ASSERT_TRUE(QFile::link(dirs.root() + "/elsewhere", folder() + "/.sorvane-copy-link"));

    PersistenceStoreLocator::runMaintenance(store(), files, clock);
    EXPECT_EQ(
        QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
        (QStringList { ".sorvane-copy-link", "Sorvane.store", "Sorvane.store.backup", "keep" }));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/keep/file"));
    EXPECT_TRUE(QFileInfo::exists(dirs.root() + "/elsewhere/file"));
}

// The legacy import tests run against the data home, with the store folder created first.
class LegacyImportTest : public StoreFilesTest {
protected:
    // storeURL() creates the folder before it imports.
    void SetUp() override { QDir().mkpath(folder()); }

    QString base() const { return dirs.dataHome(); }
    QString formerStore() const { return base() + "/com.tavrelo.app/Tavrelo.store"; }
    QString defaultStore() const { return base() + "/default.store"; }
    QString defaultBackup() const { return base() + "/default.store.sorvane-backup-2025-03-07T14-05-09"; }

    // A store with our tables, where only the settings table holds a row, kept in its write-ahead log.
    void makeSettingsOnlyStore(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        Db db(path);
        db.exec("PRAGMA journal_mode=WAL");
        db.exec("PRAGMA wal_autocheckpoint=0");
        db.exec("CREATE TABLE ZSTOREDFOCUSSESSION(Z_PK INTEGER PRIMARY KEY)");
        db.exec("CREATE TABLE ZSTOREDSETTINGS(Z_PK INTEGER PRIMARY KEY, ZID TEXT)");
        db.exec("INSERT INTO ZSTOREDSETTINGS(ZID) VALUES ('default')");
        // Copy the files while this connection is open, so the row lives only in "-wal".
        for (const char* suffix : { "", "-wal", "-shm" })
            ASSERT_TRUE(QFile::copy(path + suffix, path + ".fixture" + suffix));
    }
    // Swaps in the copies taken while the connection was open. Closing the last SQLite connection
    // normally checkpoints and deletes the -wal, so the live files alone would not keep the row in
    // the log.
    void useFixture(const QString& path)
    {
        for (const char* suffix : { "", "-wal", "-shm" }) {
            QFile::remove(path + suffix);
            ASSERT_TRUE(QFile::rename(path + ".fixture" + suffix, path + suffix));
        }
    }

    // Keys each suffix to its file's hash; a missing file maps to an empty hash.
    QMap<QString, QByteArray> hashes(const QString& path) const
    {
        QMap<QString, QByteArray> result;
        for (const char* suffix : { "", "-wal", "-shm" })
            result.insert(suffix, fileHash(path + suffix));
        return result;
    }
};

// The import must read the row that lives only in the -wal, yet leave all three legacy files
// byte-identical. It must produce a single-file store with no sidecars and a timestamped backup
// beside default.store, and both must hold the row.
TEST_F(LegacyImportTest, SettingsOnlyDefaultStoreIsBackedUpAndImportedWithoutTouchingIt)
{
    makeSettingsOnlyStore(defaultStore());
    useFixture(defaultStore());
    const auto before = hashes(defaultStore());
    ASSERT_FALSE(before.value("-wal").isEmpty());

    LogCapture log("com.sorvane.app.Persistence");
    const auto url = PersistenceStoreLocator::storeURL(files, clock);
    ASSERT_TRUE(url.hasValue());

    EXPECT_EQ(log.messages(),
        (QStringList {
            "Backed up legacy store before migration", "Migrated legacy default.store to dedicated Sorvane store" }));
    EXPECT_EQ(hashes(defaultStore()), before) << "legacy files are only read";
    EXPECT_EQ(folderEntries(), QStringList { "Sorvane.store" }) << "a complete single-file store and nothing else";
    for (const QString& copy : { store(), defaultBackup() }) {
        Db db(copy, SQLITE_OPEN_READONLY);
        EXPECT_EQ(db.text("PRAGMA integrity_check"), QStringLiteral("ok"));
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZSTOREDSETTINGS"), 1) << copy.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(defaultBackup() + "-wal"));
}

TEST_F(LegacyImportTest, FilesWithoutOurDataAreNotImportedNorBackedUp)
{
    // A header must be the 16 bytes "SQLite format 3" followed by a zero byte; this one has an 'X'
    // in place of that zero.
    QByteArray badHeader("SQLite format 3X");
    badHeader.append(QByteArray(100, '\0'));
    QByteArray notUtf8("\xff\xfe binary");
    notUtf8.append(QByteArray(64, '\x80'));
    const struct {
        const char* name;
        QByteArray bytes;
        bool emptyDatabase;
    } cases[] = {
        { "empty file", {}, false },
        { "shorter than the header", "SQLite format", false },
        { "header without its zero byte", badHeader, false },
        { "not sqlite", notUtf8, false },
        { "database with empty tables", {}, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(defaultStore());
        // The database case has the expected table but no rows, and the blob it once held is not
        // valid UTF-8, so neither a row nor a text match counts as data.
        if (c.emptyDatabase) {
            Db db(defaultStore());
            db.exec("CREATE TABLE ZSTOREDFOCUSSESSION(Z_PK INTEGER PRIMARY KEY, ZDATA BLOB)");
            db.exec("INSERT INTO ZSTOREDFOCUSSESSION(ZDATA) VALUES (x'ff80ff')");
            db.exec("DELETE FROM ZSTOREDFOCUSSESSION");
        } else {
            writeFile(defaultStore(), c.bytes);
        }
        const QByteArray before = fileHash(defaultStore());
        LogCapture log("com.sorvane.app.Persistence");
        // Each case logs the one fresh-start message and creates neither a store nor a backup, and
        // default.store keeps its bytes.
        PersistenceStoreLocator::importLegacyStore(base(), store(), files, clock);
        EXPECT_EQ(log.messages(),
            QStringList { "Legacy default.store present but does not contain Sorvane data; starting fresh store" });
        EXPECT_FALSE(QFileInfo::exists(store()));
        EXPECT_FALSE(QFileInfo::exists(defaultBackup()));
        EXPECT_EQ(fileHash(defaultStore()), before);
    }
}

// Without any rows, the file counts as app data only when its bytes are valid UTF-8 text naming
// the former product's identifier; another identifier does not count.
TEST_F(LegacyImportTest, TextNamingTheFormerProductCountsAsOurs)
{
    // A database without our rows, whose bytes are valid UTF-8 and name the former product.
    QByteArray bytes("SQLite format 3");
    bytes.append('\0');
    bytes.append("settings of com.tavrelo.app");
    writeFile(defaultStore(), bytes);
    EXPECT_TRUE(PersistenceStoreLocator::containsAppData(defaultStore(), files));
    bytes.replace("com.tavrelo.app", "com.example.app");
    writeFile(defaultStore(), bytes);
    EXPECT_FALSE(PersistenceStoreLocator::containsAppData(defaultStore(), files));
}

// When both legacy stores hold data, only the former product's store is imported. default.store is
// not backed up, and the former store's files are left unchanged.
TEST_F(LegacyImportTest, TheFormerProductsStoreWinsAndDefaultStoreIsLeftAlone)
{
    makeSettingsOnlyStore(formerStore());
    useFixture(formerStore());
    makeSettingsOnlyStore(defaultStore());
    useFixture(defaultStore());
    const auto formerBefore = hashes(formerStore());

    LogCapture log("com.sorvane.app.Persistence");
    PersistenceStoreLocator::importLegacyStore(base(), store(), files, clock);
    EXPECT_EQ(log.messages(), QStringList { "Migrated pre-rebrand Tavrelo store to Sorvane store" });
    EXPECT_FALSE(QFileInfo::exists(defaultBackup()));
    EXPECT_EQ(hashes(formerStore()), formerBefore);
    Db db(store(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ZSTOREDSETTINGS"), 1);
}

// A copy failing on the former store's -wal aborts the import, logs one failure and leaves the
// store folder empty.
TEST_F(LegacyImportTest, AFailedImportLeavesNoPartialStore)
{
    makeSettingsOnlyStore(formerStore());
    useFixture(formerStore());
    QDir().mkpath(folder());
    files.failOn(Op::copy, "Tavrelo.store-wal");
    LogCapture log("com.sorvane.app.Persistence");
    PersistenceStoreLocator::importLegacyStore(base(), store(), files, clock);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.messages().first().startsWith("Pre-rebrand store migration failed: "));
    EXPECT_TRUE(folderEntries().isEmpty());
}

// An existing file at the backup name is kept with its own bytes, no backup message is logged and
// the import still completes.
TEST_F(LegacyImportTest, AnExistingBackupNameMakesNoSecondCopyButTheImportProceeds)
{
    makeSettingsOnlyStore(defaultStore());
    useFixture(defaultStore());
    writeFile(defaultBackup(), "earlier backup");
    LogCapture log("com.sorvane.app.Persistence");
    PersistenceStoreLocator::importLegacyStore(base(), store(), files, clock);
    EXPECT_EQ(log.messages(), QStringList { "Migrated legacy default.store to dedicated Sorvane store" });
    QFile kept(defaultBackup());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier backup"));
}

// A second acquire in the same process is refused with heldByAnotherProcess, and the lock can be
// taken again once the first holder goes out of scope.
TEST(StoreLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo)
{
    TempXdgDirs dirs;
    const QString storePath = dirs.dataHome() + "/Sorvane.store";
    {
        auto first = StoreLock::acquire(storePath);
        ASSERT_TRUE(first.hasValue());
        auto second = StoreLock::acquire(storePath);
        ASSERT_FALSE(second.hasValue());
        EXPECT_EQ(second.error().kind, StoreLock::Error::Kind::heldByAnotherProcess);
    }
    EXPECT_TRUE(StoreLock::acquire(storePath).hasValue());
}

}
