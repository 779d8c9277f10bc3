/*
 * Owns one sqlite3 connection, closing it on destruction or on move-assignment, prepares
 * statements into SqliteStatement owners, and turns every failing SQLite code into a StoreError
 * carrying the connection's message and the caller's phase.
 */
#include "persistence/SqliteDatabase.h"

#include <sqlite3.h>
#include <utility>

SqliteDatabase::~SqliteDatabase()
{
    // sqlite3_close_v2 accepts a null handle, so a default or moved-from object closes nothing.
    sqlite3_close_v2(m_handle);
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
{
}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept
{
    if (this != &other) {
        sqlite3_close_v2(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

Result<SqliteStatement, StoreError> SqliteDatabase::prepare(
    const QByteArray& sql, StoreError::Phase phase, bool persistent) const
{
    sqlite3_stmt* statement = nullptr;
    // The explicit byte length spares SQLite a scan for the terminating NUL.
    const int code = sqlite3_prepare_v3(m_handle, sql.constData(), static_cast<int>(sql.size()),
        persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        return lastError(code, phase);
    }
    return SqliteStatement(statement);
}

Status<StoreError> SqliteDatabase::execute(const char* sql, StoreError::Phase phase) const
{
    const int code = sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return lastError(code, phase);
    return Success {};
}

StoreError SqliteDatabase::lastError(int code, StoreError::Phase phase) const
{
    return StoreError::fromSqlite(code, lastErrorMessage(), phase);
}

QString SqliteDatabase::lastErrorMessage() const
{
    return m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QString();
}

bool SqliteDatabase::inTransaction() const
{
    // Autocommit is off only between BEGIN and COMMIT or ROLLBACK, so zero means a transaction is
    // open.
    return m_handle && sqlite3_get_autocommit(m_handle) == 0;
}
