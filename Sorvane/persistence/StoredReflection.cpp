/*
 * Builds reflection rows and describes their table, with recordedAt as the only indexed column.
 */
#include "persistence/StoredReflection.h"

#include "persistence/EntityDescriptor.h"

StoredReflection::StoredReflection(QUuid id, Date recordedAt, RecoveryType recoveryType, ReflectionOutcome outcome)
    : id(id)
    , recordedAt(recordedAt)
    , recoveryTypeRawValue(rawValue(recoveryType))
    , outcomeRawValue(rawValue(outcome))
{
}

const EntityDescriptor& StoredReflection::entity()
{
    using Self = StoredReflection;
    static const EntityDescriptor descriptor {
        "StoredReflection",
        storeName("StoredReflection"),
        {
            attribute<&Self::id>("id"),
            attribute<&Self::recordedAt>("recordedAt", { .indexed = true }),
            attribute<&Self::recoveryTypeRawValue>("recoveryTypeRawValue"),
            attribute<&Self::outcomeRawValue>("outcomeRawValue"),
        },
        []() -> std::shared_ptr<PersistentModel> { return std::shared_ptr<Self>(new Self()); },
    };
    return descriptor;
}
