#pragma once

#include "persistence/StoreError.h"

#include <QString>

// A save through PersistenceService that failed: the operation it was for and the store's error.
class PersistenceError {
public:
    enum class Kind { saveFailed };

    PersistenceError(QString operation, StoreError underlying)
        : m_operation(std::move(operation))
        , m_underlying(std::move(underlying))
    {
    }

    Kind kind() const { return Kind::saveFailed; }
    const QString& operation() const { return m_operation; }
    const StoreError& underlyingError() const { return m_underlying; }

    QString localizedDescription() const
    {
        return QStringLiteral("Failed to save ") + m_operation + QStringLiteral(": ")
            + m_underlying.localizedDescription();
    }

private:
    QString m_operation;
    StoreError m_underlying;
};
