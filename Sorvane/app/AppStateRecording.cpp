/*
 * Turns focus-session and break events into history rows and into the saved summary of the day. It
 * resets the per-session tracking at session boundaries: the classifier, the app usage tracker,
 * the last foreground app and the passive seconds. Returning after an idle timeout moves the focus
 * cycle, and app switches between different work contexts are kept in a time window that slides.
 */
#include "app/AppState.h"

#include "app/ActivitySampling.h"
#include "app/HistoryRecording.h"
#include "app/MonitoredAppList.h"
#include "persistence/StoredFocusSession.h"

namespace {

bool countsTowardToday(FocusSessionState state)
{
    // Active, idle and paused sessions add their running duration to today's focus time; any other
    // state adds nothing.
    return state == FocusSessionState::active || state == FocusSessionState::idle || state == FocusSessionState::paused;
}

}

void AppState::handleSessionActivated(const ActivitySnapshot& snapshot)
{
    m_recoveryService.noteFocusStarted(now());
    m_sessionAppUsageTracker.reset();
    const QString bundleID = HistoryRecording::sessionBundleIdentifier(snapshot);
    // When the classifier gives no category, the session is filed as deep work.
    const AppCategory category
        = m_workClassifier
              .classify(bundleID, m_sessionState, disabledMonitoredBundleIDs(), enabledMonitoredBundleIDs(), now())
              .value_or(AppCategory::deepWork);
    m_currentStoredSession = HistoryRecording::beginFocusSession(
        m_modelContext, m_persistenceService, snapshot, category, m_monitoredApps, now());
    if (m_modelContext)
        recordDailySummary();
}

void AppState::handleSessionEnded(
    const std::shared_ptr<StoredFocusSession>& session, double duration, bool completed, SessionEndReason reason)
{
    // The idle return is applied before the session state is reset, while the last activity time
    // still reflects the time away.
    if (reason == SessionEndReason::idleTimeout)
        applyIdleReturn();
    // A fresh classifier: no excursion under way, no last primary application.
    m_workClassifier = SmartWorkClassifier(m_appCategories);
    m_sessionAppUsageTracker.reset();
    m_previousForegroundBundleID.reset();
    if (completed) {
        // Only a completed session adds to today's focus time; any session's row is still closed
        // with its duration below.
        assign(m_dailyFocusTime, m_dailyFocusTime + duration, &AppState::dailyFocusTimeChanged);
        recordDailySummary();
    }
    m_passiveFocusTracker.accumulatedPassiveSeconds = 0;
    HistoryRecording::endFocusSession(m_modelContext, m_persistenceService, session, duration, now());
}

void AppState::handleRecoveryCompleted(RecoveryType type, double planned, double completed, bool credited)
{
    if (!m_modelContext)
        return;
    HistoryRecording::recordRecoverySession(
        *m_modelContext, m_persistenceService, type, planned, completed, credited, now());
    recordDailySummary();
}

void AppState::recordDailySummary()
{
    if (!m_modelContext)
        return;
    // The session as the focus-session machine has it now: a session that ended inside this tick is
    // already in dailyFocusTime, while the published state still shows it running.
    const double running
        = countsTowardToday(m_focusSessionService.state()) ? m_focusSessionService.currentDuration() : 0;
    const double focusSeconds = m_dailyFocusTime + running;
    m_statisticsService.saveTodaySummary(*m_modelContext, focusSeconds, m_recoveryService.breaksTaken,
        m_recoveryService.recoveryScore, m_recoveryService.focusAnchorAt, m_recoveryService.lastBreakAt);
}

void AppState::applyIdleReturn()
{
    const Date current = now();
    const double away = current - m_activityMonitor->snapshot().lastActivityAt;
    // A last activity at or after now gives no time away and changes nothing.
    if (away <= 0)
        return;
    // An absence of at least idleCreditSeconds starts a new cycle; a shorter one moves the focus
    // anchor on by the time away.
    if (away >= idleCreditSeconds)
        m_recoveryService.resetCycle(current);
    else
        m_recoveryService.shiftFocusAnchor(away, current);
    m_postReturnModalGraceUntil = current + returnGraceSeconds;
    syncRecoveryState();
}

void AppState::recordMeaningfulAppSwitch(const std::optional<QString>& bundleID)
{
    if (!bundleID)
        return;
    // A switch counts only between two known, different applications that are not in the same work
    // context. The first application seen sets the previous one without counting.
    if (m_previousForegroundBundleID && *m_previousForegroundBundleID != *bundleID
        && !SmartWorkClassifier::isSameWorkContext(m_previousForegroundBundleID, bundleID)) {
        const Date current = now();
        m_meaningfulAppSwitchTimestamps.append(current);
        const Date cutoff = current - meaningfulSwitchWindowSeconds;
        // Timestamps at or before the cutoff are dropped. With a window of 300 seconds, a switch
        // at 1000 drops every entry at 700 or earlier.
        m_meaningfulAppSwitchTimestamps.removeIf([cutoff](Date at) { return at <= cutoff; });
    }
    // The previous application is updated even when the switch did not count; an absent identifier
    // leaves it as it was.
    m_previousForegroundBundleID = bundleID;
}
