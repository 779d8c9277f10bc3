/*
 * Locates the store's files on disk and keeps them usable through free functions that share no
 * state. storeURL resolves the data folder and imports a legacy store when none exists, and
 * quarantineStore moves an unopenable store and its sidecars to a fresh name. runMaintenance
 * clears the folders of killed copies, checkpoints the write-ahead log on its own connection, then
 * refreshes the daily backup through copyStoreFiles. copyStoreFiles builds each copy in a
 * temporary folder beside the destination and renames it into place only after the check, sync and
 * permission change succeed.
 */
#include "persistence/PersistenceStoreLocator.h"

#include "model/Clock.h"
#include "model/Logging.h"
#include "model/XdgPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <iterator>
#include <sqlite3.h>

namespace PersistenceStoreLocator {

namespace {

// These modes give the owner alone access to the store folder and the copied files.
constexpr int folderMode = 0700;
constexpr int fileMode = 0600;
// Bounds the suffix counter: the bare name and then "-2" through "-1000" are tried, 1000 names per
// timestamp, before quarantine gives up.
constexpr int maximumQuarantinesPerSecond = 1000;

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

QString sidecar(const QString& path, const char* suffix)
{
    // A sidecar sits beside its database under the database's full name plus the suffix:
    // "Sorvane.store" with "-wal" becomes "Sorvane.store-wal".
    return path + QLatin1String(suffix);
}

// Owns an open connection for the length of a scope.
struct Connection {
    sqlite3* db { nullptr };
    // Closing a null handle does nothing. A handle that a failed open may still have allocated is
    // released here too, so every early return frees it.
    ~Connection() { sqlite3_close_v2(db); }
};

QString sqliteMessage(sqlite3* db, int code)
{
    // With no connection there is no per-connection message, so the generic text for the code is
    // used instead.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
}

// SQLite's quick check of a whole database: its first complaint, or nothing when it is sound.
Status<QString> quickCheck(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    // The argument 1 stops the check at its first problem, so at most one row comes back.
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK)
        return sqliteMessage(db, SQLITE_ERROR);
    const int code = sqlite3_step(statement);
    QString verdict = code == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
        : sqliteMessage(db, code);
    // The statement is finalized before the comparison because the verdict is already held in its
    // own QString.
    sqlite3_finalize(statement);
    if (verdict == QLatin1String("ok"))
        return Success {};
    return verdict;
}

}

QString timestamp(Date date)
{
    QString text = date.toQDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    text.replace(QLatin1Char(':'), QLatin1Char('-'));
    return text;
}

Result<QString, FatalError> storeDirectory(FileOperations& files)
{
    // Without $XDG_DATA_HOME the data folder hangs off $HOME; with neither there is nowhere to keep data.
    if (qEnvironmentVariable("XDG_DATA_HOME").isEmpty() && qEnvironmentVariable("HOME").isEmpty())
        return FatalError { QStringLiteral("Application Support directory unavailable") };
    const QString folder = XdgPaths::dataHome() + QLatin1Char('/') + QLatin1String(folderName);
    // If the folder cannot be created, the failure is only logged and the path is still returned.
    if (auto created = files.createDirectory(folder, folderMode); !created)
        qCWarning(
            lcPersistence, "Failed to create persistence directory: %s", qUtf8Printable(created.error().description));
    return folder;
}

Result<QString, FatalError> storeURL(FileOperations& files, const Clock& clock)
{
    auto folder = storeDirectory(files);
    if (!folder)
        return folder.error();
    const QString store = *folder + QLatin1Char('/') + QLatin1String(storeFileName);
    // An existing store is returned as it is. The legacy import runs only for a missing store, and
    // the path is returned whether or not the import produced a file.
    if (files.exists(store))
        return store;
    importLegacyStore(XdgPaths::dataHome(), store, files, clock);
    return store;
}

std::optional<QString> quarantineStore(const QString& storePath, FileOperations& files, const Clock& clock)
{
    if (!files.exists(storePath))
        return std::nullopt;
    // A store set aside is never deleted, so two quarantines within one second must not share a name.
    const QString base
        = folderOf(storePath) + QLatin1Char('/') + QLatin1String(quarantinePrefix) + timestamp(clock.now());
    // A name counts as taken when the store name or either of its sidecar names exists, so the
    // sidecars moved along later cannot collide either.
    auto taken = [&files](const QString& name) {
        return files.exists(name)
            || std::any_of(std::begin(sidecarSuffixes), std::end(sidecarSuffixes),
                [&](const char* suffix) { return files.exists(sidecar(name, suffix)); });
    };
    QString target = base;
    // Example: if the bare name and "-2" both exist, the loop tries "-2" and then settles on "-3".
    for (int counter = 2; taken(target); ++counter) {
        if (counter > maximumQuarantinesPerSecond) {
            qCWarning(lcPersistence, "Failed to quarantine corrupt store: every name for %s is taken",
                qUtf8Printable(QFileInfo(base).fileName()));
            return std::nullopt;
        }
        target = base + QLatin1Char('-') + QString::number(counter);
    }
    // The main file moves first and never replaces anything; the sidecars are carried along only
    // after it has moved.
    if (auto moved = files.renameWithoutReplacing(storePath, target); !moved) {
        qCWarning(lcPersistence, "Failed to quarantine corrupt store: %s", qUtf8Printable(moved.error().description));
        return std::nullopt;
    }
    for (const char* suffix : sidecarSuffixes) {
        if (files.exists(sidecar(storePath, suffix)))
            (void)files.renameWithoutReplacing(sidecar(storePath, suffix), sidecar(target, suffix));
    }
    qCWarning(lcPersistence, "Quarantined unopenable store to %s", qUtf8Printable(QFileInfo(target).fileName()));
    return target;
}

void runMaintenance(const QString& storePath)
{
    // Uses the process-wide system file operations and clock.
    runMaintenance(storePath, SystemFileOperations::shared(), SystemClock::shared());
}

void runMaintenance(const QString& storePath, FileOperations& files, const Clock& clock)
{
    // The steps run in order on the calling thread. Leftovers are removed before the backup
    // creates its own temporary folder, which matches the same pattern.
    removeCopyLeftovers(folderOf(storePath));
    checkpointWriteAheadLog(storePath);
    backUpStoreIfNeeded(storePath, files, clock);
}

void removeCopyLeftovers(const QString& folder)
{
    const QDir directory(folder);
    // Matches every folder whose name starts with the prefix, whatever suffix QTemporaryDir
    // appended.
    const QStringList pattern { QLatin1String(copyFolderPrefix) + QLatin1Char('*') };
    for (const QFileInfo& entry :
        directory.entryInfoList(pattern, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        // A link of that name is not ours to follow.
        if (entry.isSymLink() || !entry.isDir())
            continue;
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            qCInfo(lcPersistence, "Removed an unfinished copy: %s", qUtf8Printable(entry.fileName()));
        else
            qCWarning(lcPersistence, "Could not remove an unfinished copy: %s", qUtf8Printable(entry.fileName()));
    }
}

void checkpointWriteAheadLog(const QString& storePath)
{
    Connection connection;
    // The store is opened without the create flag, so a missing store is not created; any failure
    // makes the function return silently.
    if (sqlite3_open_v2(QFile::encodeName(storePath).constData(), &connection.db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK)
        return;
    // A connection learns that the store is in WAL mode only when it first reads it.
    if (sqlite3_exec(connection.db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    // A truncating checkpoint reports zero frames once it has emptied the log, so the frames are
    // counted by a passive pass first, which also does the copying.
    int logFrames = 0;
    int checkpointedFrames = 0;
    // This call sets logFrames to the log's size and checkpointedFrames to how many frames were
    // copied back into the database.
    if (sqlite3_wal_checkpoint_v2(connection.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &checkpointedFrames)
        != SQLITE_OK)
        return;
    // The truncating pass then resets the log file to zero bytes. If it cannot finish, the
    // function returns quietly.
    if (sqlite3_wal_checkpoint_v2(connection.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        return;
    if (checkpointedFrames > 0)
        qCInfo(lcPersistence, "WAL checkpoint truncated %d frames", checkpointedFrames);
}

void backUpStoreIfNeeded(const QString& storePath, FileOperations& files, const Clock& clock)
{
    if (!files.exists(storePath))
        return;
    const QString backup = folderOf(storePath) + QLatin1Char('/') + QLatin1String(backupFileName);
    // When there is no modification date, this test is skipped and a backup is made.
    if (const auto modified = modificationDate(backup, files)) {
        // Example: a backup modified at 23:50 and maintenance at 00:10 the next day fall on
        // different dates, so a new backup is written.
        if (modified->toQDateTime().date() == clock.now().toQDateTime().date())
            return;
    }
    // The old backup is replaced only once the new one is complete, so a failure keeps it.
    if (auto copied = copyStoreFiles(storePath, backup, files, CopySource::live); !copied) {
        qCWarning(lcPersistence, "Could not back up dedicated store: %s", qUtf8Printable(copied.error().description));
        return;
    }
    qCInfo(lcPersistence, "Updated daily dedicated store backup");
}

Status<FileError> copyStoreFiles(const QString& from, const QString& to, FileOperations& files, CopySource source)
{
    // The six X's become a unique suffix. The folder and anything left in it are removed when work
    // goes out of scope on any return. A process killed midway leaves the folder behind for
    // removeCopyLeftovers.
    QTemporaryDir work(folderOf(to) + QLatin1Char('/') + QLatin1String(copyFolderPrefix) + QStringLiteral("XXXXXX"));
    if (!work.isValid())
        return FileError {
            QStringLiteral("Could not create a temporary folder beside \"%1\": %2").arg(to, work.errorString())
        };

    QString readable = from;
    if (source == CopySource::untouchable) {
        // Each sidecar copy takes source.store's name plus its suffix, so SQLite opening
        // source.store finds its write-ahead log.
        readable = work.filePath(QStringLiteral("source.store"));
        if (auto copied = files.copy(from, readable); !copied)
            return copied.error();
        for (const char* suffix : sidecarSuffixes) {
            if (!files.exists(sidecar(from, suffix)))
                continue;
            if (auto copied = files.copy(sidecar(from, suffix), sidecar(readable, suffix)); !copied)
                return copied.error();
        }
    }

    const QString partial = work.filePath(QStringLiteral("copy.store"));
    {
        Connection input;
        Connection output;
        int code = sqlite3_open_v2(QFile::encodeName(readable).constData(), &input.db, SQLITE_OPEN_READWRITE, nullptr);
        if (code != SQLITE_OK)
            return FileError { QStringLiteral("Could not open \"%1\": %2").arg(from, sqliteMessage(input.db, code)) };
        code = sqlite3_open_v2(
            QFile::encodeName(partial).constData(), &output.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK)
            return FileError {
                QStringLiteral("Could not create \"%1\": %2").arg(partial, sqliteMessage(output.db, code))
            };
        sqlite3_backup* backup = sqlite3_backup_init(output.db, "main", input.db, "main");
        if (!backup)
            return FileError {
                QStringLiteral("Could not copy \"%1\": %2").arg(from, sqliteMessage(output.db, SQLITE_ERROR))
            };
        // One step copies every page under a single read transaction: a consistent snapshot even while
        // another connection writes.
        const int stepped = sqlite3_backup_step(backup, -1);
        // Finish runs before the step's result is checked, so the backup object is released on
        // failure too.
        sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE)
            return FileError {
                QStringLiteral("Could not copy \"%1\": %2").arg(from, QString::fromUtf8(sqlite3_errstr(stepped)))
            };
        if (auto checked = quickCheck(output.db); !checked)
            return FileError { QStringLiteral("The copy of \"%1\" failed its check: %2").arg(from, checked.error()) };
        // The pages carry the source's WAL flag; a rollback-journal copy is one self-contained file, and
        // the store switches it back to WAL when it opens it.
        if (sqlite3_exec(output.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return FileError {
                QStringLiteral("Could not finish \"%1\": %2").arg(partial, sqliteMessage(output.db, SQLITE_ERROR))
            };
    }
    // The file is synced before the rename so the new name never points at data still held in
    // cache.
    if (auto synced = files.sync(partial); !synced)
        return synced.error();
    if (auto mode = files.setPermissions(partial, fileMode); !mode)
        return mode.error();
    // A sidecar left from an older file would be replayed into the new one.
    for (const char* suffix : sidecarSuffixes) {
        if (files.exists(sidecar(to, suffix))) {
            // If any removal fails, the copy stops before the rename and the file at `to` is not
            // replaced.
            if (auto removed = files.remove(sidecar(to, suffix)); !removed)
                return removed.error();
        }
    }
    if (auto renamed = files.rename(partial, to); !renamed)
        return renamed.error();
    // Make the rename itself durable; the copy is complete either way.
    (void)files.sync(folderOf(to));
    return Success {};
}

std::optional<Date> modificationDate(const QString& path, const FileOperations& files)
{
    return files.modificationDate(path);
}

}
