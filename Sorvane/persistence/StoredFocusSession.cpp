/*
 * Builds focus-session rows and describes their table. The constructor turns the AppCategory into
 * its raw value once, and entity() supplies one shared descriptor that maps each field to a named
 * column and whose factory returns a default-constructed instance.
 */
#include "persistence/StoredFocusSession.h"

#include "persistence/EntityDescriptor.h"

StoredFocusSession::StoredFocusSession(QUuid id, Date startedAt, std::optional<Date> endedAt,
    QString appBundleIdentifier, QString appName, double durationSeconds, qint64 peakCognitiveLoad,
    AppCategory category)
    : id(id)
    , startedAt(startedAt)
    , endedAt(endedAt)
    , appBundleIdentifier(std::move(appBundleIdentifier))
    , appName(std::move(appName))
    , durationSeconds(durationSeconds)
    , peakCognitiveLoad(peakCognitiveLoad)
    , categoryRawValue(rawValue(category))
{
}

const EntityDescriptor& StoredFocusSession::entity()
{
    using Self = StoredFocusSession;
    // A function-local static, built on the first call and then returned as the same object on
    // every later call. The SQL default for categoryRawValue equals the field's in-class default.
    static const EntityDescriptor descriptor {
        "StoredFocusSession",
        storeName("StoredFocusSession"),
        {
            attribute<&Self::id>("id"),
            attribute<&Self::startedAt>("startedAt", { .indexed = true }),
            attribute<&Self::endedAt>("endedAt"),
            attribute<&Self::appBundleIdentifier>("appBundleIdentifier"),
            attribute<&Self::appName>("appName"),
            attribute<&Self::durationSeconds>("durationSeconds"),
            attribute<&Self::peakCognitiveLoad>("peakCognitiveLoad"),
            attribute<&Self::categoryRawValue>("categoryRawValue", { .defaultSql = "'deepWork'" }),
        },
        []() -> std::shared_ptr<PersistentModel> { return std::shared_ptr<Self>(new Self()); },
    };
    return descriptor;
}
