#pragma once

#include "model/Result.h"
#include "persistence/SqliteStatement.h"
#include "persistence/StoreError.h"

#include <QByteArray>
#include <QString>

struct sqlite3;

// One SQLite connection, closed when the object goes. SQL handed to it is always text of our own
// (constants and schema names); values travel through SqliteStatement::bind.
class SqliteDatabase {
public:
    SqliteDatabase() = default;
    explicit SqliteDatabase(sqlite3* handle)
        : m_handle(handle)
    {
    }
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool isOpen() const { return m_handle != nullptr; }
    sqlite3* handle() const { return m_handle; }

    // Prepares one statement. `persistent` hints that the statement is cached and reused.
    Result<SqliteStatement, StoreError> prepare(
        const QByteArray& sql, StoreError::Phase phase, bool persistent = false) const;
    // Runs SQL that binds nothing and returns no rows we need.
    Status<StoreError> execute(const char* sql, StoreError::Phase phase) const;

    StoreError lastError(int code, StoreError::Phase phase) const;
    QString lastErrorMessage() const;
    bool inTransaction() const;

private:
    sqlite3* m_handle { nullptr };
};
