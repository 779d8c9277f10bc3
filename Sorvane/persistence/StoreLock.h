#pragma once

#include "model/Result.h"

#include <QString>

// An exclusive advisory lock on "<store>.lock", held for the life of the object, so that a second
// process never opens the same store. The kernel drops the lock when the process dies, so a crash
// never leaves a stale lock behind.
class StoreLock {
public:
    struct Error {
        enum class Kind { heldByAnotherProcess, unavailable };
        Kind kind { Kind::unavailable };
        QString description;
    };

    static Result<StoreLock, Error> acquire(const QString& storePath);

    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    static QString lockPath(const QString& storePath);

private:
    explicit StoreLock(int fd)
        : m_fd(fd)
    {
    }

    int m_fd { -1 };
};
