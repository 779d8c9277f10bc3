/*
 * Builds passed-prompt rows and describes their table: an id, the indexed time stamp, and the
 * level kept as an integer.
 */
#include "persistence/StoredPassedPrompt.h"

#include "persistence/EntityDescriptor.h"

StoredPassedPrompt::StoredPassedPrompt(QUuid id, Date occurredAt, RecoveryTriggerLevel level)
    : id(id)
    , occurredAt(occurredAt)
    , levelRawValue(rawValue(level))
{
}

const EntityDescriptor& StoredPassedPrompt::entity()
{
    using Self = StoredPassedPrompt;
    static const EntityDescriptor descriptor {
        "StoredPassedPrompt",
        storeName("StoredPassedPrompt"),
        {
            attribute<&Self::id>("id"),
            attribute<&Self::occurredAt>("occurredAt", { .indexed = true }),
            attribute<&Self::levelRawValue>("levelRawValue"),
        },
        []() -> std::shared_ptr<PersistentModel> { return std::shared_ptr<Self>(new Self()); },
    };
    return descriptor;
}
