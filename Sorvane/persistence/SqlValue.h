#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <variant>

// One value as SQLite stores it: NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

inline bool isNull(const SqlValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}

// Orders two values the way SQLite's BINARY collation does: NULL first, then numbers (integers and
// reals compared by value), then text, then blobs. In-memory filtering and sorting of pending objects
// must agree with what the same query returns from the file.
int compareSqlValues(const SqlValue& lhs, const SqlValue& rhs);
