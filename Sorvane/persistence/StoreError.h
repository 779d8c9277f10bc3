#pragma once

#include <QString>

// Why the store could not be opened, read or written. The kinds fall into two families that callers
// must treat differently: a file that is not a database, is corrupt or carries a schema this build
// does not accept can be moved aside and replaced; a busy, locked or unreadable store must be left
// in place, because the data in it may be perfectly fine.
class StoreError {
public:
    enum class Kind {
        notADatabase,
        corrupt,
        incompatibleSchema,
        busy,
        locked,
        unreadable,
        writeFailed,
        invalidRequest,
    };

    // Where an SQLite result code came from; the same code means different things when opening and
    // when saving (a read-only file cannot be opened for writing, but a save into one only failed).
    enum class Phase { open, read, write };

    StoreError(Kind kind, QString description, int sqliteCode = 0);

    static StoreError fromSqlite(int sqliteCode, const QString& message, Phase phase);

    Kind kind() const { return m_kind; }
    // The extended SQLite result code, or 0 when the error did not come from SQLite.
    int sqliteCode() const { return m_sqliteCode; }
    QString localizedDescription() const { return m_description; }

    // True for a file that will never open with this schema, so moving it aside loses nothing usable.
    bool isUnopenableStore() const;
    // True when another process or connection holds the store; trying again later may succeed.
    bool isTransient() const;

    static const char* kindName(Kind kind);

private:
    Kind m_kind;
    QString m_description;
    int m_sqliteCode { 0 };
};
