/*
 * Builds the history rows of focus sessions, breaks, passed prompts and reflections, and saves
 * them through the persistence service, discarding the result of each save. A focus-session row is
 * returned to the caller, which keeps updating it while the session runs and closes it at the end.
 * The other rows are inserted and saved in one call.
 */
#include "app/HistoryRecording.h"

#include "persistence/ModelContext.h"
#include "persistence/PersistenceService.h"
#include "persistence/StoredFocusSession.h"
#include "persistence/StoredPassedPrompt.h"
#include "persistence/StoredRecoverySession.h"
#include "persistence/StoredReflection.h"

#include <QUuid>
#include <algorithm>

namespace HistoryRecording {

QString sessionBundleIdentifier(const ActivitySnapshot& snapshot)
{
    // A snapshot with no foreground application files the session as "unknown".
    return snapshot.foregroundBundleID.value_or(QStringLiteral("unknown"));
}

QString sessionAppName(
    const QString& bundleIdentifier, const QList<MonitoredApp>& monitoredApps, const ActivitySnapshot& snapshot)
{
    // The first monitored app with the same identifier supplies the name; otherwise the snapshot's
    // name is used, or "Unknown".
    auto it = std::find_if(monitoredApps.cbegin(), monitoredApps.cend(),
        [&](const MonitoredApp& app) { return app.bundleIdentifier == bundleIdentifier; });
    if (it != monitoredApps.cend())
        return it->name;
    return snapshot.foregroundAppName.value_or(QStringLiteral("Unknown"));
}

std::shared_ptr<StoredFocusSession> beginFocusSession(ModelContext* context, PersistenceService& persistence,
    const ActivitySnapshot& snapshot, AppCategory category, const QList<MonitoredApp>& monitoredApps, Date now)
{
    QString bundleIdentifier = sessionBundleIdentifier(snapshot);
    QString name = sessionAppName(bundleIdentifier, monitoredApps, snapshot);
    // A row starts with no end, a duration of 0 and a peak of 0. It is returned even without a
    // context, so the caller can still update it in memory.
    auto row = std::make_shared<StoredFocusSession>(
        QUuid::createUuid(), now, std::nullopt, bundleIdentifier, name, 0.0, 0, category);
    if (context) {
        context->insert(row);
        (void)persistence.save(*context, QStringLiteral("focus session start"));
    }
    return row;
}

void updateFocusSession(const std::shared_ptr<StoredFocusSession>& row, double duration, int peakCognitiveLoad)
{
    if (!row)
        return;
    // The peak only rises: a stored 40 followed by a reported 30 stays 40. The duration is
    // overwritten each time.
    row->peakCognitiveLoad = std::max(row->peakCognitiveLoad, qint64(peakCognitiveLoad));
    row->durationSeconds = duration;
}

void endFocusSession(ModelContext* context, PersistenceService& persistence,
    const std::shared_ptr<StoredFocusSession>& row, double duration, Date now)
{
    if (!row)
        return;
    // A null row is ignored; otherwise the end time and final duration are set, and saved only
    // when a context is given.
    row->endedAt = now;
    row->durationSeconds = duration;
    if (context)
        (void)persistence.save(*context, QStringLiteral("focus session end"));
}

void recordRecoverySession(ModelContext& context, PersistenceService& persistence, RecoveryType type, double planned,
    double completed, bool credited, Date now)
{
    context.insert(
        std::make_shared<StoredRecoverySession>(QUuid::createUuid(), now, now, type, planned, completed, credited));
    (void)persistence.save(context, QStringLiteral("recovery session"));
}

void recordPassedPrompt(ModelContext& context, PersistenceService& persistence, RecoveryTriggerLevel level, Date now)
{
    // A passed prompt is stored with only its level and the moment it was recorded.
    context.insert(std::make_shared<StoredPassedPrompt>(QUuid::createUuid(), now, level));
    (void)persistence.save(context, QStringLiteral("passed prompt"));
}

void recordReflection(
    ModelContext& context, PersistenceService& persistence, RecoveryType type, ReflectionOutcome outcome, Date now)
{
    context.insert(std::make_shared<StoredReflection>(QUuid::createUuid(), now, type, outcome));
    (void)persistence.save(context, QStringLiteral("reflection"));
}

}
