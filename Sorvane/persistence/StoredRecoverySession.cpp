/*
 * Builds recovery-session rows and describes their table. The constructor keeps the RecoveryType
 * as its raw string and copies the planned and completed durations and the completion flag as
 * given; entity() returns the one shared descriptor.
 */
#include "persistence/StoredRecoverySession.h"

#include "persistence/EntityDescriptor.h"

StoredRecoverySession::StoredRecoverySession(QUuid id, Date startedAt, std::optional<Date> endedAt, RecoveryType type,
    double plannedDurationSeconds, double completedDurationSeconds, bool wasCompleted)
    : id(id)
    , startedAt(startedAt)
    , endedAt(endedAt)
    , typeRawValue(rawValue(type))
    , plannedDurationSeconds(plannedDurationSeconds)
    , completedDurationSeconds(completedDurationSeconds)
    , wasCompleted(wasCompleted)
{
}

const EntityDescriptor& StoredRecoverySession::entity()
{
    using Self = StoredRecoverySession;
    static const EntityDescriptor descriptor {
        "StoredRecoverySession",
        storeName("StoredRecoverySession"),
        {
            attribute<&Self::id>("id"),
            attribute<&Self::startedAt>("startedAt", { .indexed = true }),
            attribute<&Self::endedAt>("endedAt"),
            attribute<&Self::typeRawValue>("typeRawValue"),
            attribute<&Self::plannedDurationSeconds>("plannedDurationSeconds"),
            attribute<&Self::completedDurationSeconds>("completedDurationSeconds"),
            attribute<&Self::wasCompleted>("wasCompleted"),
        },
        []() -> std::shared_ptr<PersistentModel> { return std::shared_ptr<Self>(new Self()); },
    };
    return descriptor;
}
