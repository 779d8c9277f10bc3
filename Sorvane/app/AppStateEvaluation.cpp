/*
 * Runs the decision step of the main loop. It reads the activity monitor's latest snapshot, scores
 * cognitive load, publishes the load, the recommended action and the dashboard texts, and then
 * decides whether a break prompt is due. `evaluate` passes `decidePrompt` the cycle length, the
 * time-of-day prompt credit and the calendar context. `decidePrompt` reads and writes the recovery
 * cycle's triggered levels, last copy key and active prompt, then hands each new prompt to the
 * cycle's delivery callback. Only after the decision does the recovery score decay, the recovery
 * state sync and the tooltip refresh.
 */
#include "app/AppState.h"

#include "app/ActivitySampling.h"
#include "app/PromptDecision.h"
#include "engines/RecoveryTriggerEngine.h"
#include "engines/TimeOfDayBucket.h"
#include "model/DurationText.h"
#include "services/CalendarContextProviding.h"
#include "services/WeatherContextProviding.h"

#include <QUuid>
#include <algorithm>

namespace {

// Active, idle and paused sessions add their running time to today's focus; any other state adds
// nothing.
bool sessionCountsToday(FocusSessionState state)
{
    return state == FocusSessionState::active || state == FocusSessionState::idle || state == FocusSessionState::paused;
}

// The session's app usage as prompt composition reads it: at most three featured apps and the primary one.
PromptUsage promptUsage(const AppUsageSummary& summary)
{
    PromptUsage usage;
    usage.featuredApps = SessionAppUsageTracker::featuredApps(3, summary.entries, summary.sessionDuration);
    // The primary app is filled in only when the tracker names one; otherwise it keeps its
    // default.
    if (auto primary = SessionAppUsageTracker::primaryApp(summary.entries, summary.sessionDuration))
        usage.primaryApp = PromptPrimaryApp { primary->bundleIdentifier, primary->name, primary->dwellSeconds };
    usage.minutesSinceActivity = summary.minutesSinceLastActivity;
    usage.sessionDuration = summary.sessionDuration;
    return usage;
}

}

void AppState::evaluate()
{
    const ActivitySnapshot& snapshot = m_activityMonitor->snapshot();
    const Date current = now();
    // The switch is recorded before scoring, so the switch count read below already includes this
    // tick's foreground app.
    recordMeaningfulAppSwitch(snapshot.foregroundBundleID);

    RecoveryService& cycle = m_recoveryService;
    const std::optional<Date> sessionStartedAt = m_focusSessionService.sessionStartedAt();
    // A cycle start that lies after now gives a length of zero instead of a negative one.
    const double cycleSeconds = std::max(0.0, current - cycle.cycleStart(sessionStartedAt));

    // Passive time grows by one current-cadence interval on each evaluation where the user is
    // present and active but has no recent input.
    if (snapshot.isPassivelyPresent && snapshot.isUserActive && !snapshot.hasRecentInput)
        m_passiveFocusTracker.accumulatedPassiveSeconds += interval(m_tickCadence);

    const int hour = localHour(current);
    const TimeOfDayAdjustment band = adjustment(timeOfDayBucket(hour));
    const double minutesSinceBreak = (current - cycle.lastBreakAt) / 60.0;
    CognitiveLoadInput input;
    input.continuousFocusSeconds
        = m_passiveFocusTracker.focusSeconds(sessionStartedAt, cycle.lastBreakAt, cycle.focusAnchorAt, current);
    // For example, 3600 s already stored plus 600 s of an active session gives 4200 s. A session
    // in another state adds nothing.
    input.dailyFocusSeconds = m_dailyFocusTime + (sessionCountsToday(m_sessionState) ? m_currentSessionDuration : 0);
    input.keyboardEventsPerMinute = snapshot.keyboardEventsPerMinute;
    input.mouseEventsPerMinute = snapshot.mouseEventsPerMinute;
    input.meaningfulSwitchCount = meaningfulAppSwitchCount();
    input.minutesSinceBreak = minutesSinceBreak;
    input.hour = hour;
    // The threshold offset is the calibration offset plus the time-of-day shift. The last
    // published level and recovery are passed back to the engine.
    const CognitiveLoadSnapshot load = m_cognitiveLoadEngine.evaluate(input, m_sensitivityPreset,
        m_calibrationAdjustment.thresholdOffset + band.thresholdShift, m_cognitiveLoad.level,
        m_cognitiveLoad.recommendedRecovery);
    // Only a change judged worth publishing replaces the stored load, so the next evaluation sees
    // the last published level, not the latest raw one.
    if (PromptDecision::isWorthPublishing(m_cognitiveLoad, load))
        assign(m_cognitiveLoad, load, &AppState::cognitiveLoadChanged);

    // Unlike the load input, this always adds the current session's duration, whatever the session
    // state.
    assign(m_recommendedAction,
        m_messagingEngine.recommendedAction({
            .personality = m_personality,
            .now = current,
            .focusTodaySeconds = m_dailyFocusTime + m_currentSessionDuration,
            .minutesSinceBreak = minutesSinceBreak,
            .sensitivity = m_sensitivityPreset,
            .level = load.level,
            .recommendedRecovery = load.recommendedRecovery,
            .currentSessionSeconds = m_currentSessionDuration,
        }),
        &AppState::recommendedActionChanged);

    DashboardMoment moment = m_dashboardMoment;
    // The moment advances only in an active session; otherwise the previous moment goes to the
    // text builder unchanged.
    if (m_sessionState == FocusSessionState::active) {
        moment = m_messagingEngine.dashboardMoment(m_dashboardMoment, cycleSeconds / 60, minutesSinceBreak,
            snapshot.isPassivelyPresent, load.level, m_sensitivityPreset, current);
    }
    const DashboardTexts texts = m_messagingEngine.dashboardTexts(m_sessionState, moment,
        DurationText::compactMinutes(m_currentSessionDuration), DurationText::compactMinutes(cycleSeconds));
    // The texts decide the published moment, which may differ from the one passed in.
    assign(m_dashboardMoment, texts.moment, &AppState::dashboardMomentChanged);
    assign(m_dashboardTitle, texts.title, &AppState::dashboardTitleChanged);
    assign(m_dashboardSubtitle, texts.detail, &AppState::dashboardSubtitleChanged);

    // Asked on every evaluation, not only when a prompt is due: the source answers later, from its cache
    // or its worker, so asking only at composition time would hand a prompt the previous prompt's answer.
    const std::optional<CalendarContext> calendar = m_calendarService->currentContext(calendarHorizonMinutes);
    decidePrompt(snapshot, load, cycleSeconds, band.promptCreditMinutes, calendar);

    // The score is updated on the cycle before `syncRecoveryState` runs.
    cycle.recoveryScore = PromptDecision::decayedRecoveryScore(cycle.recoveryScore, m_sessionState, load.score);
    syncRecoveryState();
    updateMenuBarTooltip();
}

void AppState::decidePrompt(const ActivitySnapshot& snapshot, const CognitiveLoadSnapshot& load, double cycleSeconds,
    int promptCreditMinutes, const std::optional<CalendarContext>& calendar)
{
    RecoveryService& cycle = m_recoveryService;
    const bool gateOpen = PromptDecision::isGateOpen({
        .sessionState = m_sessionState,
        .hasActiveRecovery = cycle.activeRecovery.has_value(),
        .hasActivePrompt = cycle.activePrompt.has_value(),
        .now = cycle.now(),
        .lastPromptResolvedAt = cycle.lastPromptResolvedAt,
    });
    // A closed gate ends the decision before any level is looked up or any prompt is composed.
    if (!gateOpen)
        return;
    const double effectiveMinutes = PromptDecision::effectiveFocusSeconds({
                                        .cycleSeconds = cycleSeconds,
                                        .passiveSeconds = m_passiveFocusTracker.accumulatedPassiveSeconds,
                                        .snoozeCount = cycle.snoozeCount,
                                        .triggerDelayMinutes = m_calibrationAdjustment.triggerDelayMinutes,
                                        .promptCreditMinutes = promptCreditMinutes,
                                    })
        / 60;
    // Levels already triggered in this cycle are passed in, so a level delivered once is not
    // chosen again.
    const std::optional<RecoveryTriggerLevel> level
        = PromptDecision::dueLevel(effectiveMinutes, m_sensitivityPreset, cycle.triggeredLevels);
    if (!level)
        return;
    // Held, not spent: the same level comes on the first evaluation after the grace.
    if (PromptDecision::isWithinReturnGrace(m_postReturnModalGraceUntil, cycle.now())) {
        // Nothing is added to the triggered levels here.
        logTriggerSkipped(QStringLiteral("post_return_grace"), effectiveMinutes);
        return;
    }

    const Date current = now();
    const PromptComposition composition = m_recoveryTriggerEngine.makePrompt(*level,
        promptUsage(m_sessionAppUsageTracker.usageSummary(snapshot, current, m_currentSessionDuration)), m_personality,
        load.level, cycle.lastPromptCopyKey);
    // Each adaptation builds a replacement with a fresh id, so the delivered prompt carries the id
    // of the last adaptation applied.
    RecoveryPrompt prompt = PromptDecision::makePrompt(*level, composition, QUuid::createUuid());
    if (calendar) {
        if (auto adapted = PromptDecision::adaptedForMeeting(
                prompt, calendar->hasMeetingWithinMinutes, calendar->nextMeetingTitle, QUuid::createUuid()))
            prompt = std::move(*adapted);
    }
    // Only the cached weather is read; no fetch is made here.
    if (std::optional<WeatherContext> weather = m_weatherService->cachedContext()) {
        if (auto adapted = PromptDecision::adaptedForWeather(prompt, weather->isSunny, weather->temperatureCelsius,
                m_personality, m_messagingEngine, QUuid::createUuid()))
            prompt = std::move(*adapted);
    }

    cycle.triggeredLevels.insert(static_cast<int>(*level));
    // The copy key is fed back to the next composition, and the level is marked so it cannot
    // repeat within the cycle.
    cycle.lastPromptCopyKey = composition.copyKey;
    cycle.activePrompt = prompt;
    // Without a callback, the prompt is still stored as the cycle's active prompt.
    if (cycle.onPromptDelivered)
        cycle.onPromptDelivered(prompt);
}
