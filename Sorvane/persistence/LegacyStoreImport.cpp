// The one-time import of the two legacy stores (part of PersistenceStoreLocator).
#include "persistence/PersistenceStoreLocator.h"

#include "model/Clock.h"
#include "model/Logging.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace PersistenceStoreLocator {

namespace {

// The tables that mark a store as ours, in the order they are tested.
constexpr const char* appTables[]
    = { "ZSTOREDFOCUSSESSION", "ZSTOREDRECOVERYSESSION", "ZSTOREDDAILYSUMMARY", "ZSTOREDSETTINGS" };

// The 16-byte header at the start of every SQLite 3 database file, including its terminating NUL.
constexpr char sqliteHeader[16] = { 'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0' };

// Opens the path read-only and reports whether any of the app tables exists and holds at least one
// row, stopping at the first one that does.
bool holdsAppRows(const QString& databasePath)
{
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool found = false;
    if (code == SQLITE_OK) {
        for (const char* table : appTables) {
            if (tableExists(table, db)) {
                const auto rows = rowCount(table, db);
                if (rows && *rows > 0) {
                    found = true;
                    break;
                }
            }
        }
    }
    // Runs whatever the open returned, since SQLite can hand back a handle even when the open
    // fails, and closing a null handle does nothing.
    sqlite3_close_v2(db);
    return found;
}

// Decodes the whole file as UTF-8 and searches it for either of the former product's names. Any
// byte sequence that is not valid UTF-8 makes the answer false without a search.
bool namesFormerProduct(const QByteArray& contents)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(contents);
    if (decoder.hasError())
        return false;
    return text.contains(QLatin1String("com.tavrelo.app")) || text.contains(QLatin1String("Tavrelo"));
}

}

// A store in the former folder takes precedence: when it exists, the legacy default store is never
// examined, even if that copy fails.
void importLegacyStore(const QString& base, const QString& storePath, FileOperations& files, const Clock& clock)
{
    const QString formerStore = base + QLatin1Char('/') + QLatin1String(legacyFolderName) + QLatin1Char('/')
        + QLatin1String(legacyStoreFileName);
    if (files.exists(formerStore)) {
        migratePreRebrandStore(formerStore, storePath, files);
        return;
    }
    migrateLegacyDefaultStore(base + QLatin1Char('/') + QLatin1String(legacyDefaultFileName), storePath, files, clock);
}

void migratePreRebrandStore(const QString& from, const QString& to, FileOperations& files)
{
    // Failures are only logged; the caller gets no result and carries on.
    if (auto copied = copyStoreFiles(from, to, files, CopySource::untouchable); !copied) {
        qCWarning(lcPersistence, "Pre-rebrand store migration failed: %s", qUtf8Printable(copied.error().description));
        return;
    }
    qCInfo(lcPersistence, "Migrated pre-rebrand Tavrelo store to Sorvane store");
}

// The order is existence, content probe, backup, then copy. A failed backup only logs inside
// backUpLegacyStore and does not stop the copy.
void migrateLegacyDefaultStore(const QString& from, const QString& to, FileOperations& files, const Clock& clock)
{
    if (!files.exists(from))
        return;
    if (!containsAppData(from, files)) {
        qCInfo(lcPersistence, "Legacy default.store present but does not contain Sorvane data; starting fresh store");
        return;
    }
    backUpLegacyStore(from, files, clock);
    if (auto copied = copyStoreFiles(from, to, files, CopySource::untouchable); !copied) {
        qCWarning(lcPersistence, "Legacy store migration failed: %s", qUtf8Printable(copied.error().description));
        return;
    }
    qCInfo(lcPersistence, "Migrated legacy default.store to dedicated Sorvane store");
}

bool containsAppData(const QString& path, FileOperations& files)
{
    const auto contents = files.readAll(path);
    // Unreadable files and files shorter than the header are treated as holding no app data.
    if (!contents || contents->size() < 16)
        return false;
    if (contents->left(16) != QByteArray(sqliteHeader, 16))
        return false;

    // SQLite may write beside a file it opens (a "-shm", a recovered log), so only a private copy of the
    // legacy file and its sidecars is opened.
    QTemporaryDir work;
    // QTemporaryDir removes itself and the copies in it when `work` goes out of scope.
    if (!work.isValid())
        return false;
    const QString copy = work.filePath(QStringLiteral("probe.store"));
    if (!files.copy(path, copy))
        return false;
    // A sidecar is copied next to the probe under the same suffix only when it exists, so the
    // probe opens with the same pending data as the original.
    for (const char* suffix : sidecarSuffixes) {
        const QString legacySidecar = path + QLatin1String(suffix);
        if (files.exists(legacySidecar) && !files.copy(legacySidecar, copy + QLatin1String(suffix)))
            return false;
    }
    if (holdsAppRows(copy))
        return true;

    // The fallback for a SQLite file without app rows: it still counts if its bytes name the
    // former product.
    const auto reread = files.readAll(path);
    return reread && namesFormerProduct(*reread);
}

// Looks the name up in sqlite_master through a bound parameter. A failed prepare reads as "no such
// table".
bool tableExists(const char* table, sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(
            db, "SELECT name FROM sqlite_master WHERE type='table' AND name=? LIMIT 1", -1, &statement, nullptr)
        != SQLITE_OK)
        return false;
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_TRANSIENT);
    const bool exists = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return exists;
}

// Empty when the statement cannot be prepared or returns no row, which holdsAppRows treats like an
// empty table.
std::optional<qint64> rowCount(const char* table, sqlite3* db)
{
    // Only ever one of the fixed table names above, never outside text.
    const QByteArray sql = QByteArrayLiteral("SELECT COUNT(*) FROM ") + table;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<qint64> count;
    if (sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

void backUpLegacyStore(const QString& path, FileOperations& files, const Clock& clock)
{
    // The backup sits beside the legacy file, named with the prefix followed by the clock's
    // current time.
    const QString backup = QFileInfo(path).absolutePath() + QLatin1Char('/') + QLatin1String(legacyBackupPrefix)
        + timestamp(clock.now());
    // An existing backup of that name is left alone rather than overwritten.
    if (files.exists(backup))
        return;
    if (auto copied = copyStoreFiles(path, backup, files, CopySource::untouchable); !copied) {
        qCWarning(lcPersistence, "Could not back up legacy store: %s", qUtf8Printable(copied.error().description));
        return;
    }
    qCInfo(lcPersistence, "Backed up legacy store before migration");
}

}
