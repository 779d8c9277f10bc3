/*
 * Maps an SQLite result code to a StoreError kind and answers whether a kind means an unopenable
 * file or transient contention. Codes that signal a bad file, contention or misuse keep a fixed
 * kind; any other code becomes writeFailed during a write and unreadable during open or read.
 */
#include "persistence/StoreError.h"

#include <sqlite3.h>

StoreError::StoreError(Kind kind, QString description, int sqliteCode)
    : m_kind(kind)
    , m_description(std::move(description))
    , m_sqliteCode(sqliteCode)
{
}

StoreError StoreError::fromSqlite(int sqliteCode, const QString& message, Phase phase)
{
    // An empty connection message falls back to SQLite's generic text for the code.
    const QString description = message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(sqliteCode)) : message;
    // Masking with 0xff reduces an extended code to its primary one, so SQLITE_BUSY_SNAPSHOT maps
    // like SQLITE_BUSY, while the full code is kept in the error.
    switch (sqliteCode & 0xff) {
    case SQLITE_NOTADB:
        return StoreError(Kind::notADatabase, description, sqliteCode);
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return StoreError(Kind::corrupt, description, sqliteCode);
    case SQLITE_BUSY:
        return StoreError(Kind::busy, description, sqliteCode);
    case SQLITE_LOCKED:
        return StoreError(Kind::locked, description, sqliteCode);
    case SQLITE_MISUSE:
    case SQLITE_RANGE:
        return StoreError(Kind::invalidRequest, description, sqliteCode);
    default:
        break;
    }
    return StoreError(phase == Phase::write ? Kind::writeFailed : Kind::unreadable, description, sqliteCode);
}

bool StoreError::isUnopenableStore() const
{
    return m_kind == Kind::notADatabase || m_kind == Kind::corrupt || m_kind == Kind::incompatibleSchema;
}

bool StoreError::isTransient() const
{
    return m_kind == Kind::busy || m_kind == Kind::locked;
}

const char* StoreError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::notADatabase:
        return "notADatabase";
    case Kind::corrupt:
        return "corrupt";
    case Kind::incompatibleSchema:
        return "incompatibleSchema";
    case Kind::busy:
        return "busy";
    case Kind::locked:
        return "locked";
    case Kind::unreadable:
        return "unreadable";
    case Kind::writeFailed:
        return "writeFailed";
    case Kind::invalidRequest:
        return "invalidRequest";
    }
    return "unknown";
}
