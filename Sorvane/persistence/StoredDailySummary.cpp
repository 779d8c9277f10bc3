#include "persistence/StoredDailySummary.h"

#include "persistence/EntityDescriptor.h"

StoredDailySummary::StoredDailySummary(QString dayKey, double focusSeconds, qint64 breaksTaken, qint64 recoveryScore,
    Date lastUpdatedAt, std::optional<Date> focusAnchorAt, std::optional<Date> lastBreakAt)
    : dayKey(std::move(dayKey))
    , focusSeconds(focusSeconds)
    , breaksTaken(breaksTaken)
    , recoveryScore(recoveryScore)
    , lastUpdatedAt(lastUpdatedAt)
    , focusAnchorAt(focusAnchorAt)
    , lastBreakAt(lastBreakAt)
{
}

const EntityDescriptor& StoredDailySummary::entity()
{
    using Self = StoredDailySummary;
    static const EntityDescriptor descriptor {
        "StoredDailySummary",
        storeName("StoredDailySummary"),
        {
            attribute<&Self::dayKey>("dayKey", { .unique = true }),
            attribute<&Self::focusSeconds>("focusSeconds"),
            attribute<&Self::breaksTaken>("breaksTaken"),
            attribute<&Self::recoveryScore>("recoveryScore"),
            attribute<&Self::lastUpdatedAt>("lastUpdatedAt"),
            // A day's anchor and last break are never cleared by a later write of the same day,
            // also when that write comes from a fresh row because the day's row could not be read.
            attribute<&Self::focusAnchorAt>("focusAnchorAt", { .keepsStoredValueWhenAbsent = true }),
            attribute<&Self::lastBreakAt>("lastBreakAt", { .keepsStoredValueWhenAbsent = true }),
        },
        []() -> std::shared_ptr<PersistentModel> { return std::shared_ptr<Self>(new Self()); },
    };
    return descriptor;
}
