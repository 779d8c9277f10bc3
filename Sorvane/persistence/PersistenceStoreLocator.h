#pragma once

#include "model/Date.h"
#include "model/Result.h"
#include "persistence/FileOperations.h"

#include <QString>
#include <optional>

class Clock;
struct sqlite3;

// Where the store lives and how its files are kept healthy: the folder, quarantine of a store that
// will not open, the write-ahead-log checkpoint, the rolling daily backup and the one-time import of
// the two legacy stores. No state survives between calls.
namespace PersistenceStoreLocator {

inline constexpr const char* folderName = "com.sorvane.app";
inline constexpr const char* storeFileName = "Sorvane.store";
inline constexpr const char* backupFileName = "Sorvane.store.backup";
inline constexpr const char* quarantinePrefix = "Sorvane.store.corrupt-";
inline constexpr const char* sidecarSuffixes[] = { "-wal", "-shm" };
// Temporary folders of copies in progress, beside the copy's destination.
inline constexpr const char* copyFolderPrefix = ".sorvane-copy-";

inline constexpr const char* legacyFolderName = "com.tavrelo.app";
inline constexpr const char* legacyStoreFileName = "Tavrelo.store";
inline constexpr const char* legacyDefaultFileName = "default.store";
inline constexpr const char* legacyBackupPrefix = "default.store.sorvane-backup-";

// A condition the caller must turn into a fatal stop, with its message.
struct FatalError {
    QString message;
};

// "2025-03-07T14-05-09": UTC, second resolution, colons replaced so the name is portable.
QString timestamp(Date date);

// The folder that holds the store: $XDG_DATA_HOME/com.sorvane.app (created 0700), or a fatal error
// when the user has no data folder at all.
Result<QString, FatalError> storeDirectory(FileOperations& files);

// The store's path. Creates the folder and, when no store exists yet, imports a legacy store.
Result<QString, FatalError> storeURL(FileOperations& files, const Clock& clock);

// Moves the store and its sidecars aside under a timestamped name; the new path, or nothing when there
// was no store or it could not be moved.
std::optional<QString> quarantineStore(const QString& storePath, FileOperations& files, const Clock& clock);

// The background maintenance: leftovers of killed copies removed, checkpoint, then the daily backup.
void runMaintenance(const QString& storePath);
void runMaintenance(const QString& storePath, FileOperations& files, const Clock& clock);

// Truncating checkpoint on a connection of its own; silent when busy or failing.
void checkpointWriteAheadLog(const QString& storePath);

// Removes the temporary folders that copies killed midway left in `folder`. Only while no copy runs.
void removeCopyLeftovers(const QString& folder);

// Replaces "Sorvane.store.backup" unless it was already written today (local calendar day).
void backUpStoreIfNeeded(const QString& storePath, FileOperations& files, const Clock& clock);

enum class CopySource {
    // A store some connection may be writing: read through SQLite directly.
    live,
    // A file that must never be touched: its bytes (and sidecars) are copied first and only the copy
    // is opened.
    untouchable,
};

// Writes a self-contained copy of the database at `from` to `to`: the pages go through SQLite's online
// backup into a temporary file beside `to`, which is synced and renamed over `to` only when complete.
// No "-wal"/"-shm" is left beside the copy, and a failure leaves `to` as it was. A copy that fails
// SQLite's quick check is no usable store and is never written to `to`.
Status<FileError> copyStoreFiles(const QString& from, const QString& to, FileOperations& files, CopySource source);

std::optional<Date> modificationDate(const QString& path, const FileOperations& files);

// Legacy import, run by storeURL() when no store exists.
void importLegacyStore(const QString& base, const QString& storePath, FileOperations& files, const Clock& clock);
void migratePreRebrandStore(const QString& from, const QString& to, FileOperations& files);
void migrateLegacyDefaultStore(const QString& from, const QString& to, FileOperations& files, const Clock& clock);
bool containsAppData(const QString& path, FileOperations& files);
bool tableExists(const char* table, sqlite3* db);
std::optional<qint64> rowCount(const char* table, sqlite3* db);
void backUpLegacyStore(const QString& path, FileOperations& files, const Clock& clock);

}
