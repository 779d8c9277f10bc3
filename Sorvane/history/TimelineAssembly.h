#pragma once

#include "model/AppCategory.h"
#include "model/Date.h"
#include "model/RecoveryType.h"
#include "model/ReflectionOutcome.h"

#include <QHash>
#include <QString>
#include <QUuid>
#include <memory>
#include <variant>
#include <vector>

class Clock;
class ModelContext;
class StoredFocusSession;
class StoredPassedPrompt;
class StoredRecoverySession;
class StoredReflection;

// One focus session, or several back-to-back sessions in the same app folded into one stretch.
struct FocusGroup {
    // The first (oldest) session's id; it stays when later sessions merge in.
    QUuid id;
    QString appBundleIdentifier;
    QString appName;
    AppCategory category { AppCategory::deepWork };
    Date startedAt;
    // From startedAt to the latest end of any merged session.
    double totalDuration { 0 };
    int sessionCount { 1 };
    qint64 peakLoad { 0 };

    Date end() const { return startedAt + totalDuration; }
    bool operator==(const FocusGroup&) const = default;
};

// One moment of the list: a break, a focus stretch or a passed prompt.
class TimelineEvent {
public:
    using Payload
        = std::variant<std::shared_ptr<StoredRecoverySession>, FocusGroup, std::shared_ptr<StoredPassedPrompt>>;

    explicit TimelineEvent(Payload payload);

    const Payload& payload() const { return m_payload; }
    QUuid id() const;
    // When it happened; every ordering and day assignment uses it.
    Date date() const;

    const StoredRecoverySession* recovery() const;
    const FocusGroup* focus() const;
    const StoredPassedPrompt* passed() const;

private:
    Payload m_payload;
};

// One day section of the list. The totals cover the whole local day, also rows that are not listed.
struct DayBucket {
    // The day's identity; see TimelineAssembly::dayID().
    QString id;
    // Local midnight.
    Date date;
    // Newest first.
    std::vector<TimelineEvent> events;
    double focusSeconds { 0 };
    int breaks { 0 };
    int passed { 0 };
};

// Everything the list shows, replaced as a whole by each load.
struct TimelineSnapshot {
    std::vector<DayBucket> buckets;
    // Outcome of the reflection matched to a break, by the break's id.
    QHash<QUuid, ReflectionOutcome> reflectionByRecovery;
    // Badge text by break id or focus group id.
    QHash<QUuid, QString> badges;
};

// Reads the last 30 days of the store and turns them into the moments of the timeline: focus
// sessions filtered and merged per app, events interleaved and capped, reflections matched to
// breaks, badges and one bucket per day. Read-only; every load starts from scratch.
class TimelineAssembly {
public:
    static constexpr int windowDays = 30;
    static constexpr int recoveryFetchLimit = 40;
    static constexpr int focusFetchLimit = 80;
    static constexpr int reflectionFetchLimit = 60;
    static constexpr int passedFetchLimit = 40;
    static constexpr int maximumEvents = 20;
    static constexpr double minimumClosedSessionSeconds = 120;
    static constexpr double minimumListedGroupSeconds = 60;
    static constexpr double mergeGapSeconds = 300;
    static constexpr double reflectionLeadSeconds = 120;
    static constexpr double reflectionLagSeconds = 3600;
    static constexpr double longestBadgeMinimumSeconds = 1500;

    static TimelineSnapshot load(ModelContext& context, const Clock& clock);

    // The steps of load(), each on what the one before produced.
    using FocusSessions = std::vector<std::shared_ptr<StoredFocusSession>>;
    using Recoveries = std::vector<std::shared_ptr<StoredRecoverySession>>;
    using Reflections = std::vector<std::shared_ptr<StoredReflection>>;
    using PassedPrompts = std::vector<std::shared_ptr<StoredPassedPrompt>>;

    // Sessions newest first in, groups newest first out. System processes (the lock screen and the
    // like) and closed sessions under two minutes are left out.
    static std::vector<FocusGroup> groupFocusSessions(const FocusSessions& sessions);
    // Interleaves, newest first, and keeps the first maximumEvents.
    static std::vector<TimelineEvent> keptEvents(
        const Recoveries& recoveries, const std::vector<FocusGroup>& groups, const PassedPrompts& passed);
    static QHash<QUuid, ReflectionOutcome> matchReflections(
        const Reflections& reflections, const Recoveries& recoveries);
    static QHash<QUuid, QString> computeBadges(const std::vector<TimelineEvent>& events, Date now);
    // Day totals come from aggregate queries over each whole local day, not from the fetched rows.
    static std::vector<DayBucket> buildDayBuckets(const std::vector<TimelineEvent>& events, ModelContext& context);

    static bool isSystemProcess(const QString& bundleIdentifier);
    // Local midnight of the date's day.
    static Date startOfDay(Date date);
    // The day's start as an ISO date in UTC ("2026-03-08" for a Berlin midnight of the 9th). Only an
    // identity, never shown.
    static QString dayID(Date dayStart);
    // "2nd"; the plain number where the locale has no ordinal form of ours.
    static QString ordinalText(int number);

    // Unknown raw values never fail: walk, same, deepWork.
    static RecoveryType recoveryType(const QString& rawValue);
    static ReflectionOutcome reflectionOutcome(const QString& rawValue);
    static AppCategory focusCategory(const QString& rawValue);
};
