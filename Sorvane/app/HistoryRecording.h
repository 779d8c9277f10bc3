#pragma once

#include "model/ActivitySnapshot.h"
#include "model/AppCategory.h"
#include "model/Date.h"
#include "model/MonitoredApp.h"
#include "model/RecoveryTriggerLevel.h"
#include "model/RecoveryType.h"
#include "model/ReflectionOutcome.h"

#include <QList>
#include <QString>
#include <memory>

class ModelContext;
class PersistenceService;
class StoredFocusSession;

// The history rows of focus sessions, breaks, passed prompts and reflections. Each write saves through
// the persistence service, which logs and counts a failure; the caller goes on either way.
namespace HistoryRecording {

// The bundle identifier a session is filed under: the one in front, or "unknown".
QString sessionBundleIdentifier(const ActivitySnapshot& snapshot);
// The name of a session's application: the user's name for a monitored app wins over the desktop's.
QString sessionAppName(
    const QString& bundleIdentifier, const QList<MonitoredApp>& monitoredApps, const ActivitySnapshot& snapshot);

// The row of a focus session that just became active, inserted and saved when a context is given.
std::shared_ptr<StoredFocusSession> beginFocusSession(ModelContext* context, PersistenceService& persistence,
    const ActivitySnapshot& snapshot, AppCategory category, const QList<MonitoredApp>& monitoredApps, Date now);
// Copies the running duration and the higher peak load into a session's row; saving is left to the caller.
void updateFocusSession(const std::shared_ptr<StoredFocusSession>& row, double duration, int peakCognitiveLoad);
// Closes a session's row; saved when it belongs to a context.
void endFocusSession(ModelContext* context, PersistenceService& persistence,
    const std::shared_ptr<StoredFocusSession>& row, double duration, Date now);

// A break as it ended; its start and end both carry the moment it is recorded.
void recordRecoverySession(ModelContext& context, PersistenceService& persistence, RecoveryType type, double planned,
    double completed, bool credited, Date now);
void recordPassedPrompt(ModelContext& context, PersistenceService& persistence, RecoveryTriggerLevel level, Date now);
void recordReflection(
    ModelContext& context, PersistenceService& persistence, RecoveryType type, ReflectionOutcome outcome, Date now);

}
