#pragma once

#include "model/Date.h"
#include "model/Result.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A file-system failure, with the system's description of it.
struct FileError {
    QString description;
};

// The file operations the store files need, behind an interface so tests can make any one of them
// fail (tests run as root, where permissions never refuse anything).
class FileOperations {
public:
    virtual ~FileOperations() = default;

    virtual bool exists(const QString& path) const = 0;
    // Creates the folder and its parents with the given mode; an existing folder is no error.
    virtual Status<FileError> createDirectory(const QString& path, int mode) = 0;
    virtual Status<FileError> remove(const QString& path) = 0;
    // Renames within one file system; replaces an existing destination atomically.
    virtual Status<FileError> rename(const QString& from, const QString& to) = 0;
    // Renames within one file system, failing rather than replacing an existing destination.
    virtual Status<FileError> renameWithoutReplacing(const QString& from, const QString& to) = 0;
    // Copies bytes into a new file of mode 0600 and syncs it; never touches the source.
    virtual Status<FileError> copy(const QString& from, const QString& to) = 0;
    virtual Result<QByteArray, FileError> readAll(const QString& path) const = 0;
    virtual std::optional<Date> modificationDate(const QString& path) const = 0;
    virtual Status<FileError> setPermissions(const QString& path, int mode) = 0;
    // Flushes a written file to disk.
    virtual Status<FileError> sync(const QString& path) = 0;
};

// The real file system, through POSIX calls.
class SystemFileOperations final : public FileOperations {
public:
    static SystemFileOperations& shared();

    bool exists(const QString& path) const override;
    Status<FileError> createDirectory(const QString& path, int mode) override;
    Status<FileError> remove(const QString& path) override;
    Status<FileError> rename(const QString& from, const QString& to) override;
    Status<FileError> renameWithoutReplacing(const QString& from, const QString& to) override;
    Status<FileError> copy(const QString& from, const QString& to) override;
    Result<QByteArray, FileError> readAll(const QString& path) const override;
    std::optional<Date> modificationDate(const QString& path) const override;
    Status<FileError> setPermissions(const QString& path, int mode) override;
    Status<FileError> sync(const QString& path) override;
};
