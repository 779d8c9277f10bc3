/*
 * Takes a non-blocking exclusive flock on the store path plus ".lock", creating the file if
 * needed, and keeps the descriptor open as long as the StoreLock lives; closing it releases the
 * lock.
 */
#include "persistence/StoreLock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

QString StoreLock::lockPath(const QString& storePath)
{
    return storePath + QStringLiteral(".lock");
}

Result<StoreLock, StoreLock::Error> StoreLock::acquire(const QString& storePath)
{
    const QString path = lockPath(storePath);
    // O_CLOEXEC keeps the descriptor, and so the lock, from passing into programs started with
    // exec.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Error { Error::Kind::unavailable,
            QStringLiteral("Could not open \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))) };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        ::close(fd);
        // EWOULDBLOCK means another holder has the lock; any other failure reports the system
        // error.
        if (error == EWOULDBLOCK)
            return Error { Error::Kind::heldByAnotherProcess,
                QStringLiteral("Another Sorvane process is using the store \"%1\".").arg(storePath) };
        return Error { Error::Kind::unavailable,
            QStringLiteral("Could not lock \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(error))) };
    }
    return StoreLock(fd);
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

StoreLock::~StoreLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
