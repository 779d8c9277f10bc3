/*
 * Owns one prepared sqlite3 statement, finalized on destruction or move-assignment, and maps
 * SqlValue to SQLite bindings and result columns back to SqlValue, keeping NULL, empty text and
 * empty blobs distinct in both directions. A caller binds, calls step until SQLITE_DONE or an
 * error, then calls reset before the next run, since reset also clears the bindings.
 */
#include "persistence/SqliteStatement.h"

#include <sqlite3.h>
#include <utility>

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

// Dispatches on the variant index in SqlValue's order: NULL, integer, real, text, blob.
int SqliteStatement::bind(int index, const SqlValue& value)
{
    switch (value.index()) {
    case 0:
        return sqlite3_bind_null(m_statement, index);
    case 1:
        return sqlite3_bind_int64(m_statement, index, std::get<qint64>(value));
    case 2:
        return sqlite3_bind_double(m_statement, index, std::get<double>(value));
    case 3:
        return bindText(index, std::get<QString>(value));
    default: {
        const QByteArray& bytes = std::get<QByteArray>(value);
        // A null data pointer would bind NULL; an empty list of bytes is a zero-length blob.
        if (bytes.isEmpty())
            return sqlite3_bind_zeroblob(m_statement, index, 0);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the statement does not depend on the
        // QByteArray staying alive.
        return sqlite3_bind_blob64(
            m_statement, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
    }
    }
}

int SqliteStatement::bindText(int index, const QString& text)
{
    // The UTF-8 buffer is local to this call, so SQLITE_TRANSIENT is needed for SQLite to copy it
    // before it goes out of scope.
    const QByteArray utf8 = text.toUtf8();
    // A null pointer would bind NULL; an empty text must stay an empty text.
    return sqlite3_bind_text64(m_statement, index, utf8.isEmpty() ? "" : utf8.constData(),
        static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::bindInt64(int index, qint64 value)
{
    return sqlite3_bind_int64(m_statement, index, value);
}

int SqliteStatement::step()
{
    return sqlite3_step(m_statement);
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

SqlValue SqliteStatement::column(int index) const
{
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return static_cast<qint64>(sqlite3_column_int64(m_statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, index);
    case SQLITE_TEXT:
        return columnText(index);
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_statement, index);
        const int size = sqlite3_column_bytes(m_statement, index);
        // An empty blob reports size 0 and may have a null data pointer; QByteArray("") keeps it a
        // non-null empty value rather than a null QByteArray.
        return size > 0 ? QByteArray(static_cast<const char*>(data), size) : QByteArray("");
    }
    default:
        return std::monostate {};
    }
}

qint64 SqliteStatement::columnInt64(int index) const
{
    return sqlite3_column_int64(m_statement, index);
}

QString SqliteStatement::columnText(int index) const
{
    // The text is fetched before its byte count, as SQLite advises, so the count refers to the
    // UTF-8 form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
    const int size = sqlite3_column_bytes(m_statement, index);
    return QString::fromUtf8(text, size);
}
