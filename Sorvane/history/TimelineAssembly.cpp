/*
 * Turns the store into a timeline snapshot. load fetches the last windowDays of breaks, focus
 * sessions, reflections and passed prompts, each newest first and capped. It merges back-to-back
 * sessions of the same app into stretches and keeps the newest events. It pairs completed breaks
 * with reflections, works out badges, and groups the events into day buckets, adding day totals
 * queried from the store. TimelineEvent wraps one payload and reads its id and date from whichever
 * kind it holds.
 */
#include "history/TimelineAssembly.h"

#include "engines/SmartWorkClassifier.h"
#include "model/Clock.h"
#include "model/L10n.h"
#include "persistence/ModelContext.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"

#include <QDate>
#include <algorithm>
#include <list>

TimelineEvent::TimelineEvent(Payload payload)
    : m_payload(std::move(payload))
{
}

const StoredRecoverySession* TimelineEvent::recovery() const
{
    // get_if gives null when the payload holds another kind.
    const auto* row = std::get_if<std::shared_ptr<StoredRecoverySession>>(&m_payload);
    return row ? row->get() : nullptr;
}

const FocusGroup* TimelineEvent::focus() const
{
    return std::get_if<FocusGroup>(&m_payload);
}

const StoredPassedPrompt* TimelineEvent::passed() const
{
    const auto* row = std::get_if<std::shared_ptr<StoredPassedPrompt>>(&m_payload);
    return row ? row->get() : nullptr;
}

QUuid TimelineEvent::id() const
{
    if (const auto* row = recovery())
        return row->id;
    if (const auto* group = focus())
        return group->id;
    // Reached only when the payload is neither a break nor a focus stretch.
    return passed()->id;
}

Date TimelineEvent::date() const
{
    if (const auto* row = recovery())
        return row->startedAt;
    if (const auto* group = focus())
        return group->startedAt;
    return passed()->occurredAt;
}

namespace {

// Fetches rows dated on or after since, newest first, at most limit of them. When more rows match,
// the oldest are the ones cut.
template<typename T>
std::vector<std::shared_ptr<T>> fetchSince(ModelContext& context, const char* dateAttribute, Date since, int limit)
{
    FetchDescriptor<T> descriptor;
    descriptor.conditions.push_back(
        FetchCondition::where(dateAttribute, FetchCondition::Comparison::greaterOrEqual, since));
    descriptor.sortBy.push_back(SortDescriptor { dateAttribute, SortOrder::reverse });
    descriptor.fetchLimit = limit;
    auto rows = context.fetch(descriptor);
    // A failed fetch leaves that kind of moment out; the others still show.
    return rows ? std::move(rows.value()) : std::vector<std::shared_ptr<T>> {};
}

// The local date-time `days` calendar days away; now itself when the calendar has no such date.
Date calendarDaysFrom(Date now, int days)
{
    // Moves by calendar days in local time. For example, -7 from a Wednesday at 10:00 gives the
    // previous Wednesday at 10:00, even across a clock change.
    const QDateTime moved = now.toQDateTime().addDays(days);
    return moved.isValid() ? Date::fromQDateTime(moved) : now;
}

FocusGroup groupOf(const StoredFocusSession& session)
{
    // A new stretch counts one session, and its length is that session's duration.
    return FocusGroup { session.id, session.appBundleIdentifier, session.appName,
        TimelineAssembly::focusCategory(session.categoryRawValue), session.startedAt, session.durationSeconds, 1,
        session.peakCognitiveLoad };
}

Date dayAfter(Date dayStart)
{
    // Steps by calendar date, not by 86,400 seconds, so a 23- or 25-hour day still ends at the
    // next local midnight.
    const QDate next = dayStart.toQDateTime().date().addDays(1);
    return Date::fromQDateTime(next.startOfDay());
}

FetchCondition onOrAfter(const char* attribute, Date date)
{
    return FetchCondition::where(attribute, FetchCondition::Comparison::greaterOrEqual, date);
}

FetchCondition before(const char* attribute, Date date)
{
    return FetchCondition::where(attribute, FetchCondition::Comparison::less, date);
}

}

bool TimelineAssembly::isSystemProcess(const QString& bundleIdentifier)
{
    // The lock screen's identifier is what the sensing backend reports while the session is locked.
    static const QStringList systemProcesses {
        QStringLiteral("com.apple.loginwindow"),
        QStringLiteral("com.apple.ScreenSaver.engine"),
        QStringLiteral("com.apple.SecurityAgent"),
        QStringLiteral("com.apple.UserNotificationCenter"),
    };
    // Identifiers are normalized before the lookup, so any spelling the classifier maps to one of
    // these names matches.
    return systemProcesses.contains(SmartWorkClassifier::normalizedBundleID(bundleIdentifier));
}

RecoveryType TimelineAssembly::recoveryType(const QString& rawValue)
{
    // An unknown raw value reads as walk. The two functions below fall back to same and deepWork
    // in the same way.
    return fromRawValue<RecoveryType>(rawValue).value_or(RecoveryType::walk);
}

ReflectionOutcome TimelineAssembly::reflectionOutcome(const QString& rawValue)
{
    return fromRawValue<ReflectionOutcome>(rawValue).value_or(ReflectionOutcome::same);
}

AppCategory TimelineAssembly::focusCategory(const QString& rawValue)
{
    return fromRawValue<AppCategory>(rawValue).value_or(AppCategory::deepWork);
}

Date TimelineAssembly::startOfDay(Date date)
{
    const QDateTime start = date.toQDateTime().date().startOfDay();
    // When local midnight does not exist for that date, the date itself is kept.
    return start.isValid() ? Date::fromQDateTime(start) : date;
}

QString TimelineAssembly::dayID(Date dayStart)
{
    // The ID is the UTC calendar date of the local midnight. In a time zone ahead of UTC, that is
    // the day before the local date.
    return dayStart.toQDateTime().toUTC().date().toString(Qt::ISODate);
}

QString TimelineAssembly::ordinalText(int number)
{
    // Languages other than English get the bare number.
    if (L10n::locale().language() != QLocale::English)
        return QString::number(number);
    const int lastTwo = std::abs(number) % 100;
    const int last = lastTwo % 10;
    const char* suffix = "th";
    // The numbers ending in 11, 12 and 13 always take "th". For example, 1 gives 1st, 22 gives
    // 22nd, 13 gives 13th and 112 gives 112th; a negative number uses its absolute value, so -1
    // gives -1st.
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = "st";
        else if (last == 2)
            suffix = "nd";
        else if (last == 3)
            suffix = "rd";
    }
    return QString::number(number) + QLatin1String(suffix);
}

std::vector<FocusGroup> TimelineAssembly::groupFocusSessions(const FocusSessions& sessions)
{
    std::vector<FocusGroup> groups;
    // Oldest first, so that a stretch grows forward in time.
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
        const StoredFocusSession& session = **it;
        if (isSystemProcess(session.appBundleIdentifier))
            continue;
        // A session still open is always kept; only closed sessions shorter than the minimum are
        // dropped.
        if (session.endedAt && session.durationSeconds < minimumClosedSessionSeconds)
            continue;
        if (!groups.empty()) {
            FocusGroup& last = groups.back();
            // The gap is measured from the end of the stretch. Overlapping sessions give a
            // negative gap, which always merges.
            const double gap = session.startedAt - last.end();
            // The stored identifiers are compared, not their normalized forms: a helper is its own stretch.
            if (session.appBundleIdentifier == last.appBundleIdentifier && gap <= mergeGapSeconds) {
                const Date sessionEnd = session.startedAt + session.durationSeconds;
                // For example, a stretch starting at 0 and lasting 600 s, followed by a session
                // starting at 720 for 300 s (gap 120 s, assumed to be within the merge limit),
                // gives max(600, 1020) - 0 = 1020 s. A session that ends inside the stretch leaves
                // its length unchanged.
                last.totalDuration = std::max(last.end(), sessionEnd) - last.startedAt;
                last.sessionCount += 1;
                last.peakLoad = std::max(last.peakLoad, session.peakCognitiveLoad);
                continue;
            }
        }
        groups.push_back(groupOf(session));
    }
    std::reverse(groups.begin(), groups.end());
    return groups;
}

std::vector<TimelineEvent> TimelineAssembly::keptEvents(
    const Recoveries& recoveries, const std::vector<FocusGroup>& groups, const PassedPrompts& passed)
{
    std::vector<TimelineEvent> events;
    events.reserve(recoveries.size() + groups.size() + passed.size());
    for (const auto& recovery : recoveries)
        events.emplace_back(recovery);
    for (const FocusGroup& group : groups) {
        // Stretches shorter than the listing minimum are dropped here, after merging, so several
        // short sessions can add up to one listed stretch.
        if (group.totalDuration >= minimumListedGroupSeconds)
            events.emplace_back(group);
    }
    for (const auto& prompt : passed)
        events.emplace_back(prompt);
    // Equal dates keep breaks before focus before passed prompts.
    std::stable_sort(events.begin(), events.end(),
        [](const TimelineEvent& lhs, const TimelineEvent& rhs) { return lhs.date() > rhs.date(); });
    // Keeps only the newest maximumEvents events.
    if (events.size() > static_cast<size_t>(maximumEvents))
        events.erase(events.begin() + maximumEvents, events.end());
    return events;
}

QHash<QUuid, ReflectionOutcome> TimelineAssembly::matchReflections(
    const Reflections& reflections, const Recoveries& recoveries)
{
    // A list keeps the given order (newest first, as load fetches them) and lets a matched
    // reflection be removed cheaply. When several reflections fit the window, the one first in
    // that order wins.
    std::list<std::shared_ptr<StoredReflection>> candidates(reflections.begin(), reflections.end());
    // Breaks are taken oldest first, so an earlier break claims its reflection before a later
    // break can.
    Recoveries ascending = recoveries;
    std::stable_sort(ascending.begin(), ascending.end(),
        [](const auto& lhs, const auto& rhs) { return lhs->startedAt < rhs->startedAt; });

    QHash<QUuid, ReflectionOutcome> matched;
    for (const auto& recovery : ascending) {
        // Only completed breaks that have an end time can have a reflection.
        if (!recovery->wasCompleted || !recovery->endedAt)
            continue;
        // The window runs from reflectionLeadSeconds before the end to reflectionLagSeconds after
        // it, with both ends included, and the break type must also match.
        const Date from = *recovery->endedAt - reflectionLeadSeconds;
        const Date to = *recovery->endedAt + reflectionLagSeconds;
        const RecoveryType type = recoveryType(recovery->typeRawValue);
        const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const auto& reflection) {
            return recoveryType(reflection->recoveryTypeRawValue) == type && reflection->recordedAt >= from
                && reflection->recordedAt <= to;
        });
        if (found == candidates.end())
            continue;
        // One answer belongs to one break.
        matched.insert(recovery->id, reflectionOutcome((*found)->outcomeRawValue));
        candidates.erase(found);
    }
    return matched;
}

QHash<QUuid, QString> TimelineAssembly::computeBadges(const std::vector<TimelineEvent>& events, Date now)
{
    QHash<QUuid, QString> badges;

    // "This week" means seven calendar days back from now, not from the start of a week.
    const Date weekStart = calendarDaysFrom(now, -7);
    const FocusGroup* longest = nullptr;
    for (const TimelineEvent& event : events) {
        const FocusGroup* group = event.focus();
        // Strictly longer: on a tie the newer stretch, met first, keeps the badge.
        if (group && group->startedAt >= weekStart && (!longest || group->totalDuration > longest->totalDuration))
            longest = group;
    }
    // Even the longest stretch gets no badge when it is shorter than the minimum.
    if (longest && longest->totalDuration >= longestBadgeMinimumSeconds)
        badges.insert(longest->id, QStringLiteral("Longest this week"));

    std::vector<const StoredRecoverySession*> completed;
    for (const TimelineEvent& event : events) {
        if (const StoredRecoverySession* recovery = event.recovery(); recovery && recovery->wasCompleted)
            completed.push_back(recovery);
    }
    // Oldest first, so each count is the break's rank within its day and type. For example, three
    // completed walks today get no badge, "2nd today" and "3rd today".
    std::stable_sort(completed.begin(), completed.end(),
        [](const auto* lhs, const auto* rhs) { return lhs->startedAt < rhs->startedAt; });
    const Date today = startOfDay(now);
    QHash<QString, int> countByDayAndType;
    for (const StoredRecoverySession* recovery : completed) {
        const Date day = startOfDay(recovery->startedAt);
        // One counter for each pair of day and break type.
        const QString key = dayID(day) + rawValue(recoveryType(recovery->typeRawValue));
        const int count = ++countByDayAndType[key];
        // Only today's repeats get a badge: its one wording says "today".
        if (day == today && count >= 2 && !badges.contains(recovery->id))
            badges.insert(recovery->id, ordinalText(count) + QLatin1String(" today"));
    }
    return badges;
}

std::vector<DayBucket> TimelineAssembly::buildDayBuckets(
    const std::vector<TimelineEvent>& events, ModelContext& context)
{
    std::vector<DayBucket> buckets;
    for (const TimelineEvent& event : events) {
        const Date day = startOfDay(event.date());
        // The day is looked up by its start time among the buckets made so far; a new day adds a
        // bucket with zero totals.
        auto bucket = std::find_if(buckets.begin(), buckets.end(), [day](const DayBucket& b) { return b.date == day; });
        if (bucket == buckets.end()) {
            buckets.push_back(DayBucket { dayID(day), day, {}, 0, 0, 0 });
            bucket = std::prev(buckets.end());
        }
        bucket->events.push_back(event);
    }
    // Buckets are sorted newest day first, and the events in each bucket are sorted newest first.
    std::stable_sort(
        buckets.begin(), buckets.end(), [](const DayBucket& lhs, const DayBucket& rhs) { return lhs.date > rhs.date; });

    for (DayBucket& bucket : buckets) {
        std::stable_sort(bucket.events.begin(), bucket.events.end(),
            [](const TimelineEvent& lhs, const TimelineEvent& rhs) { return lhs.date() > rhs.date(); });
        // The totals cover the whole local day in the store, including sessions that were filtered
        // out or trimmed from the list. A failed query leaves that total at zero.
        const Date next = dayAfter(bucket.date);
        // A failed query shows the day without that total.
        if (auto focus = context.aggregate<StoredFocusSession>(
                { onOrAfter("startedAt", bucket.date), before("startedAt", next) }, "durationSeconds"))
            bucket.focusSeconds = focus->sum;
        // Only completed breaks count toward the day's breaks.
        if (auto breaks
            = context.aggregate<StoredRecoverySession>({ onOrAfter("startedAt", bucket.date), before("startedAt", next),
                FetchCondition::where("wasCompleted", FetchCondition::Comparison::equal, true) }))
            bucket.breaks = static_cast<int>(breaks->count);
        if (auto passed = context.aggregate<StoredPassedPrompt>(
                { onOrAfter("occurredAt", bucket.date), before("occurredAt", next) }))
            bucket.passed = static_cast<int>(passed->count);
    }
    return buckets;
}

TimelineSnapshot TimelineAssembly::load(ModelContext& context, const Clock& clock)
{
    const Date now = clock.now();
    // The window starts windowDays calendar days back from now.
    const Date windowStart = calendarDaysFrom(now, -windowDays);

    const Recoveries recoveries
        = fetchSince<StoredRecoverySession>(context, "startedAt", windowStart, recoveryFetchLimit);
    const FocusSessions sessions = fetchSince<StoredFocusSession>(context, "startedAt", windowStart, focusFetchLimit);
    const Reflections reflections
        = fetchSince<StoredReflection>(context, "recordedAt", windowStart, reflectionFetchLimit);
    const PassedPrompts passed = fetchSince<StoredPassedPrompt>(context, "occurredAt", windowStart, passedFetchLimit);

    // Reflections are matched against every fetched break, even breaks cut from the list, while
    // badges use only the kept events.
    const std::vector<TimelineEvent> events = keptEvents(recoveries, groupFocusSessions(sessions), passed);
    TimelineSnapshot snapshot;
    snapshot.reflectionByRecovery = matchReflections(reflections, recoveries);
    snapshot.badges = computeBadges(events, now);
    snapshot.buckets = buildDayBuckets(events, context);
    return snapshot;
}
