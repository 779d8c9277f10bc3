/*
 * Gives gtest readable forms of Qt values: strings in quotes, lists as braced quoted items, byte
 * arrays as hex.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable gtest output for Qt values (found by argument-dependent lookup).
inline void PrintTo(const QString& value, std::ostream* os) { *os << '"' << value.toStdString() << '"'; }

inline void PrintTo(const QStringList& value, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < value.size(); ++i)
        *os << (i ? ", \"" : "\"") << value[i].toStdString() << '"';
    *os << '}';
}

// Hex keeps binary bytes printable, e.g. "AB" prints QByteArray(4142).
inline void PrintTo(const QByteArray& value, std::ostream* os) { *os << "QByteArray(" << value.toHex().toStdString() << ')'; }
