#pragma once

#include "persistence/FileOperations.h"

#include <QString>

// The real file system, except that chosen operations fail: the Nth call of an operation, or every
// call whose path contains a given text.
class FailingFileOperations final : public FileOperations {
public:
    enum class Operation { createDirectory, remove, rename, copy, readAll, sync, setPermissions };

    void failOn(Operation operation, QString pathContains = {}, int nthCall = 0);
    void reset();
    int calls(Operation operation) const;

    bool exists(const QString& path) const override;
    Status<FileError> createDirectory(const QString& path, int mode) override;
    Status<FileError> remove(const QString& path) override;
    Status<FileError> rename(const QString& from, const QString& to) override;
    // Fails under the rules of rename.
    Status<FileError> renameWithoutReplacing(const QString& from, const QString& to) override;
    Status<FileError> copy(const QString& from, const QString& to) override;
    Result<QByteArray, FileError> readAll(const QString& path) const override;
    std::optional<Date> modificationDate(const QString& path) const override;
    Status<FileError> setPermissions(const QString& path, int mode) override;
    Status<FileError> sync(const QString& path) override;

private:
    bool shouldFail(Operation operation, const QString& path) const;

    struct Rule {
        bool active { false };
        Operation operation { Operation::copy };
        QString pathContains;
        int nthCall { 0 };
    };
    Rule m_rule;
    mutable int m_calls[7] {};
};
