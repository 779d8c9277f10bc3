#pragma once

#include "model/Result.h"
#include "persistence/SqliteDatabase.h"
#include "persistence/StoreError.h"
#include "persistence/VersionedSchema.h"

#include <QString>
#include <chrono>
#include <memory>

class ModelContext;

// The opened store: one SQLite connection set up for this program (write-ahead log, busy timeout,
// defensive mode, untrusted schema), checked against the versioned schema and brought up to date by
// the migration plan, and the main context through which the program reads and writes it.
//
// Opening never overwrites a file it does not recognise: a file that is not a database, is corrupt
// (fails SQLite's quick check),
// belongs to another application, comes from a newer build or carries objects this schema does not
// define fails with a typed StoreError and is left untouched.
class ModelContainer {
public:
    // Our own application_id, so that other SQLite files are never taken for a store.
    static constexpr int applicationId = 0x5352564E;
    static constexpr std::chrono::milliseconds defaultBusyTimeout { 5000 };

    static Result<std::unique_ptr<ModelContainer>, StoreError> open(const QString& path, const VersionedSchema& schema,
        const SchemaMigrationPlan& plan, std::chrono::milliseconds busyTimeout = defaultBusyTimeout);

    ~ModelContainer();
    ModelContainer(const ModelContainer&) = delete;
    ModelContainer& operator=(const ModelContainer&) = delete;

    ModelContext& mainContext() { return *m_mainContext; }
    const QString& path() const { return m_path; }
    const VersionedSchema& schema() const { return m_schema; }

    // The raw connection, for diagnostics and tests that must put the store into a failing state.
    const SqliteDatabase& database() const { return m_database; }

private:
    ModelContainer(QString path, SqliteDatabase database, const VersionedSchema& schema);

    QString m_path;
    SqliteDatabase m_database;
    const VersionedSchema& m_schema;
    // Declared last so that it goes first: its statements must be finalized before the connection closes.
    std::unique_ptr<ModelContext> m_mainContext;
};
