/*
 * Wraps POSIX calls into the FileOperations interface, turning each failing call into a FileError
 * whose description joins an action, the quoted path and the system's message for errno. Paths are
 * converted to the local file-system encoding before every system call. Reads and writes retry
 * when interrupted by a signal, and file descriptors are held in a scope guard so every early
 * return closes them. A single shared instance serves callers that use the real file system.
 */
#include "persistence/FileOperations.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileError systemError(const QString& what, const QString& path, int error)
{
    // Builds text such as `Could not remove "/tmp/a": No such file or directory`; `error` must be
    // the errno captured right after the failing call, before anything else can change it.
    return FileError { QStringLiteral("%1 \"%2\": %3").arg(what, path, QString::fromLocal8Bit(std::strerror(error))) };
}

// Qt's conversion to the 8-bit file-name encoding the POSIX calls expect.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Closes a file descriptor when it goes out of scope.
struct FdCloser {
    int fd { -1 };
    ~FdCloser()
    {
        // A failed open stores -1 here, so the guard then closes nothing.
        if (fd >= 0)
            ::close(fd);
    }
};

Status<FileError> writeAll(int fd, const char* data, qint64 size, const QString& path)
{
    // A write may take only part of the buffer; the loop advances past what was written until the
    // whole size is out. For example, 65536 bytes written as 40000 and then 25536 take two rounds.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            // A write interrupted by a signal before it transferred anything is retried rather
            // than reported.
            if (errno == EINTR)
                continue;
            return systemError(QStringLiteral("Could not write"), path, errno);
        }
        data += written;
        size -= written;
    }
    return Success {};
}

}

// Function-local static, built once on first use; C++ makes that first initialisation thread-safe.
SystemFileOperations& SystemFileOperations::shared()
{
    static SystemFileOperations instance;
    return instance;
}

bool SystemFileOperations::exists(const QString& path) const
{
    struct stat info { };
    // lstat does not follow a final symbolic link, so a link whose target is gone still counts as
    // existing.
    return ::lstat(native(path).constData(), &info) == 0;
}

Status<FileError> SystemFileOperations::createDirectory(const QString& path, int mode)
{
    // Creates each prefix in turn: "/a/b" splits into "", "a", "b", so mkdir runs on "/a" and then
    // "/a/b". The empty first component of an absolute path is skipped.
    const QString clean = QDir::cleanPath(path);
    QString partial;
    for (const QString& component : clean.split(QLatin1Char('/'))) {
        partial += component;
        // EEXIST is ignored for every component; it is also what a plain file of that name
        // returns, which the stat check below catches.
        if (!partial.isEmpty() && ::mkdir(native(partial).constData(), static_cast<mode_t>(mode)) != 0
            && errno != EEXIST)
            return systemError(QStringLiteral("Could not create folder"), partial, errno);
        partial += QLatin1Char('/');
    }
    struct stat info { };
    // stat follows links, so a link to a folder passes; a file in the folder's place fails here.
    if (::stat(native(clean).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return FileError { QStringLiteral("\"%1\" is not a folder").arg(clean) };
    return Success {};
}

Status<FileError> SystemFileOperations::remove(const QString& path)
{
    if (::unlink(native(path).constData()) != 0)
        return systemError(QStringLiteral("Could not remove"), path, errno);
    return Success {};
}

Status<FileError> SystemFileOperations::rename(const QString& from, const QString& to)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return systemError(QStringLiteral("Could not move"), from, errno);
    return Success {};
}

Status<FileError> SystemFileOperations::renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST, atomically.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Success {};
    // EINVAL and ENOSYS mean the flag or the call is unsupported there; every other error,
    // including EEXIST, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return systemError(QStringLiteral("Could not move"), from, errno);
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name just the same.
    if (::link(source.constData(), target.constData()) != 0)
        return systemError(QStringLiteral("Could not move"), from, errno);
    // Only reached once the link exists, so the data is under the new name before the old one is
    // dropped.
    if (::unlink(source.constData()) != 0)
        return systemError(QStringLiteral("Could not remove"), from, errno);
    return Success {};
}

Status<FileError> SystemFileOperations::copy(const QString& from, const QString& to)
{
    FdCloser source { ::open(native(from).constData(), O_RDONLY | O_CLOEXEC) };
    if (source.fd < 0)
        return systemError(QStringLiteral("Could not read"), from, errno);
    // O_EXCL makes the copy fail if `to` already exists, so nothing is overwritten.
    FdCloser target { ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) };
    if (target.fd < 0)
        return systemError(QStringLiteral("Could not create"), to, errno);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(source.fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return systemError(QStringLiteral("Could not read"), from, errno);
        }
        // A read of zero bytes is end of file.
        if (count == 0)
            break;
        if (auto written = writeAll(target.fd, buffer, count, to); !written)
            return written.error();
    }
    // Success is returned only after the copy's data has been flushed to disk.
    if (::fsync(target.fd) != 0)
        return systemError(QStringLiteral("Could not sync"), to, errno);
    return Success {};
}

Result<QByteArray, FileError> SystemFileOperations::readAll(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileError { QStringLiteral("Could not read \"%1\": %2").arg(path, file.errorString()) };
    // Qt's QFile is used here instead of POSIX, so the error text comes from QFile::errorString.
    return file.readAll();
}

std::optional<Date> SystemFileOperations::modificationDate(const QString& path) const
{
    struct stat info { };
    if (::stat(native(path).constData(), &info) != 0)
        return std::nullopt;
    // Joins whole seconds and nanoseconds, e.g. tv_sec 1000 and tv_nsec 500000000 give 1000.5 Unix
    // seconds. stat follows links, and any failure yields no date.
    return Date::fromUnix(static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9);
}

Status<FileError> SystemFileOperations::setPermissions(const QString& path, int mode)
{
    if (::chmod(native(path).constData(), static_cast<mode_t>(mode)) != 0)
        return systemError(QStringLiteral("Could not set permissions of"), path, errno);
    return Success {};
}

Status<FileError> SystemFileOperations::sync(const QString& path)
{
    FdCloser file { ::open(native(path).constData(), O_RDONLY | O_CLOEXEC) };
    // One check covers both the open and the fsync; errno still holds the code from whichever call
    // failed.
    if (file.fd < 0 || ::fsync(file.fd) != 0)
        return systemError(QStringLiteral("Could not sync"), path, errno);
    return Success {};
}
