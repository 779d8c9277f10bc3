#pragma once

#include "persistence/SqlValue.h"

struct sqlite3_stmt;

// One prepared statement, finalized when the object goes. Values are only ever bound, never spliced
// into the SQL text.
class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement)
        : m_statement(statement)
    {
    }
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }
    sqlite3_stmt* handle() const { return m_statement; }

    // Indexes are 1-based, as in SQLite. Each returns an SQLite result code.
    int bind(int index, const SqlValue& value);
    int bindText(int index, const QString& text);
    int bindInt64(int index, qint64 value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Makes the statement ready to run again and clears its bindings.
    void reset();

    int columnCount() const;
    SqlValue column(int index) const;
    qint64 columnInt64(int index) const;
    QString columnText(int index) const;

private:
    sqlite3_stmt* m_statement { nullptr };
};
