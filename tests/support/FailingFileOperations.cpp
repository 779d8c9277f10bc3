/*
 * Wraps the shared system file operations and injects an error into one chosen operation. failOn
 * stores a single rule and replaces any earlier one. Every guarded call counts itself per
 * operation and then asks shouldFail whether the rule matches. exists and modificationDate never
 * fail and are not counted, and reset clears both the rule and the counts.
 */
#include "support/FailingFileOperations.h"

namespace {

FileError injected(const QString& path)
{
    return FileError { QStringLiteral("Injected failure for \"%1\"").arg(path) };
}

}

void FailingFileOperations::failOn(Operation operation, QString pathContains, int nthCall)
{
    m_rule = Rule { true, operation, std::move(pathContains), nthCall };
}

void FailingFileOperations::reset()
{
    m_rule = Rule {};
    // The counts are zeroed too, so nthCall counts again from the first call after reset.
    for (int& count : m_calls)
        count = 0;
}

int FailingFileOperations::calls(Operation operation) const
{
    return m_calls[static_cast<int>(operation)];
}

bool FailingFileOperations::shouldFail(Operation operation, const QString& path) const
{
    // The count rises before the rule is checked, so calls() includes failed attempts and nthCall
    // is 1-based: nthCall = 2 fails only the second call of that operation since the last reset.
    const int call = ++m_calls[static_cast<int>(operation)];
    if (!m_rule.active || m_rule.operation != operation)
        return false;
    if (!m_rule.pathContains.isEmpty() && !path.contains(m_rule.pathContains))
        return false;
    // An nthCall of 0 fails every matching call, and an empty pathContains matches any path.
    return m_rule.nthCall == 0 || m_rule.nthCall == call;
}

bool FailingFileOperations::exists(const QString& path) const
{
    return SystemFileOperations::shared().exists(path);
}

Status<FileError> FailingFileOperations::createDirectory(const QString& path, int mode)
{
    if (shouldFail(Operation::createDirectory, path))
        return injected(path);
    return SystemFileOperations::shared().createDirectory(path, mode);
}

Status<FileError> FailingFileOperations::remove(const QString& path)
{
    if (shouldFail(Operation::remove, path))
        return injected(path);
    return SystemFileOperations::shared().remove(path);
}

Status<FileError> FailingFileOperations::rename(const QString& from, const QString& to)
{
    // Renames match on the destination path, so the rule's text must appear in `to`.
    if (shouldFail(Operation::rename, to))
        return injected(to);
    return SystemFileOperations::shared().rename(from, to);
}

Status<FileError> FailingFileOperations::renameWithoutReplacing(const QString& from, const QString& to)
{
    if (shouldFail(Operation::rename, to))
        return injected(to);
    return SystemFileOperations::shared().renameWithoutReplacing(from, to);
}

Status<FileError> FailingFileOperations::copy(const QString& from, const QString& to)
{
    // Copies match on the source path instead, unlike renames.
    if (shouldFail(Operation::copy, from))
        return injected(from);
    return SystemFileOperations::shared().copy(from, to);
}

Result<QByteArray, FileError> FailingFileOperations::readAll(const QString& path) const
{
    if (shouldFail(Operation::readAll, path))
        return injected(path);
    return SystemFileOperations::shared().readAll(path);
}

std::optional<Date> FailingFileOperations::modificationDate(const QString& path) const
{
    return SystemFileOperations::shared().modificationDate(path);
}

Status<FileError> FailingFileOperations::setPermissions(const QString& path, int mode)
{
    if (shouldFail(Operation::setPermissions, path))
        return injected(path);
    return SystemFileOperations::shared().setPermissions(path, mode);
}

Status<FileError> FailingFileOperations::sync(const QString& path)
{
    if (shouldFail(Operation::sync, path))
        return injected(path);
    return SystemFileOperations::shared().sync(path);
}
