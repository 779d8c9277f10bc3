/*
 * Maps the unassigned primary key 0 to no persistent identifier.
 */
#include "persistence/PersistentModel.h"

std::optional<qint64> PersistentModel::persistentIdentifier() const
{
    if (m_primaryKey == 0)
        return std::nullopt;
    return m_primaryKey;
}
