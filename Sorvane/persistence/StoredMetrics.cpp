/*
 * Builds the usage-counter row field by field and describes its table through entity(), whose
 * factory returns a default-constructed instance with every counter at zero.
 */
#include "persistence/StoredMetrics.h"

#include "persistence/EntityDescriptor.h"

StoredMetrics::StoredMetrics(QString id, qint64 promptsDelivered, qint64 promptsAccepted, qint64 promptsSnoozed,
    qint64 promptsDismissed, qint64 recoveriesCompleted, Date lastUpdatedAt)
    : id(std::move(id))
    , promptsDelivered(promptsDelivered)
    , promptsAccepted(promptsAccepted)
    , promptsSnoozed(promptsSnoozed)
    , promptsDismissed(promptsDismissed)
    , recoveriesCompleted(recoveriesCompleted)
    , lastUpdatedAt(lastUpdatedAt)
{
}

const EntityDescriptor& StoredMetrics::entity()
{
    using Self = StoredMetrics;
    static const EntityDescriptor descriptor {
        "StoredMetrics",
        storeName("StoredMetrics"),
        {
            attribute<&Self::id>("id", { .unique = true }),
            attribute<&Self::promptsDelivered>("promptsDelivered"),
            attribute<&Self::promptsAccepted>("promptsAccepted"),
            attribute<&Self::promptsSnoozed>("promptsSnoozed"),
            attribute<&Self::promptsDismissed>("promptsDismissed"),
            attribute<&Self::recoveriesCompleted>("recoveriesCompleted"),
            attribute<&Self::lastUpdatedAt>("lastUpdatedAt"),
        },
        []() -> std::shared_ptr<PersistentModel> { return std::shared_ptr<Self>(new Self()); },
    };
    return descriptor;
}
