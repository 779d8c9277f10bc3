/*
 * Holds the break cycle's mutable state: prompt, break, last break and resolution times, focus
 * anchor, fired levels, snoozes and the score. Accepting a prompt starts a break. Finishing a
 * break grades it, calls onRecoveryCompleted and, when the break is credited, restarts the cycle.
 * Time comes from the injected Clock and stretch routines from the injected random source.
 */
#include "app/RecoveryService.h"

#include "app/RecoveryCompletion.h"
#include "model/Clock.h"
#include "model/UserDefaults.h"

#include <algorithm>

namespace {

// Far enough back that any gap measured from it passes every waiting time.
constexpr Date distantPast = Date::fromReference(-63114076800.0);

}

// The last break starts at construction time, and the last resolution lies in the distant past, so
// the prompt gap does not hold back the first prompt.
RecoveryService::RecoveryService(const Clock& clock, RandomIndexSource randomIndex)
    : lastBreakAt(clock.now())
    , lastPromptResolvedAt(distantPast)
    , m_clock(clock)
    , m_randomIndex(std::move(randomIndex))
{
}

Date RecoveryService::now() const
{
    return m_clock.now();
}

void RecoveryService::acceptPrompt()
{
    if (!activePrompt)
        return;
    // The prompt is copied first, because startRecovery resets activePrompt itself.
    const RecoveryPrompt prompt = *activePrompt;
    startRecovery(prompt.recoveryType, prompt.duration, false);
    activePrompt.reset();
    lastPromptResolvedAt = now();
}

void RecoveryService::snoozePrompt()
{
    activePrompt.reset();
    snoozeCount += 1;
    lastPromptResolvedAt = now();
}

void RecoveryService::dismissPrompt()
{
    snoozePrompt();
}

void RecoveryService::abandonActivePrompt()
{
    if (!activePrompt)
        return;
    // The abandoned level counts as fired, so dueLevel skips it this cycle. No snooze is counted
    // and the resolution time stays as it was.
    triggeredLevels.insert(rawValue(activePrompt->level));
    activePrompt.reset();
    lastPromptCopyKey.reset();
}

void RecoveryService::resetCycle(Date date)
{
    lastBreakAt = date;
    focusAnchorAt = date;
    triggeredLevels.clear();
    snoozeCount = 0;
    lastPromptCopyKey.reset();
}

void RecoveryService::startRecovery(RecoveryType type, double duration, bool useDefaultDuration)
{
    activePrompt.reset();
    const double length = useDefaultDuration ? defaultRecoveryDuration(type) : duration;
    std::optional<StretchRoutine> routine;
    if (type == RecoveryType::stretch) {
        // Leaves the last credited routine out of the draw, when one is stored.
        const std::optional<QString> last = UserDefaults::standard().stringValue(lastStretchRoutineKey);
        std::optional<QAnyStringView> excluding;
        if (last && !last->isEmpty())
            excluding = QAnyStringView(*last);
        routine = randomStretchRoutine(excluding, m_randomIndex);
    }
    // Total and remaining both start at the length; completion is later measured as total minus
    // remaining.
    activeRecovery = ActiveRecoverySession { type, length, length, routine };
}

void RecoveryService::advanceStretchRoutine()
{
    if (!activeRecovery || activeRecovery->type != RecoveryType::stretch)
        return;
    std::optional<QString> current;
    if (activeRecovery->stretchRoutine)
        current = rawValue(*activeRecovery->stretchRoutine);
    std::optional<QAnyStringView> excluding;
    if (current)
        excluding = QAnyStringView(*current);
    // The stored last routine changes only on a credited finish, not here.
    activeRecovery->stretchRoutine = randomStretchRoutine(excluding, m_randomIndex);
}

bool RecoveryService::finishRecovery(bool completedFully)
{
    if (!activeRecovery)
        return false;
    const ActiveRecoverySession recovery = *activeRecovery;
    const double completed = recovery.total - recovery.remaining;
    const double planned = recovery.total;

    const RecoveryCompletion completion = completedFully
        ? RecoveryCompletion { 1.0, RecoveryCompletionOutcome::complete }
        : evaluateCompletion(recovery.type, completed, planned);
    const bool credited = completion.outcome == RecoveryCompletionOutcome::complete;

    if (onRecoveryCompleted)
        onRecoveryCompleted(recovery.type, planned, completed, credited);

    const Date finishedAt = now();
    // Every finish, credited or not, restarts the 300 s prompt gap.
    lastPromptResolvedAt = finishedAt;
    if (credited) {
        breaksTaken += 1;
        lastBreakAt = finishedAt;
        focusAnchorAt = finishedAt;
        triggeredLevels.clear();
        snoozeCount = 0;
        if (recovery.type == RecoveryType::stretch && recovery.stretchRoutine)
            UserDefaults::standard().setString(lastStretchRoutineKey, rawValue(*recovery.stretchRoutine));
    }

    const int points = scorePoints(completion.fraction, completion.outcome);
    if (points > 0)
        recoveryScore = std::min(initialRecoveryScore, recoveryScore + points);

    activeRecovery.reset();
    return credited;
}

void RecoveryService::noteFocusStarted(Date date)
{
    // An anchor at or after the last break is kept, so only the first focus start of a cycle sets
    // it.
    if (focusAnchorAt && *focusAnchorAt >= lastBreakAt)
        return;
    focusAnchorAt = date;
}

void RecoveryService::shiftFocusAnchor(double awayTime, Date now)
{
    if (awayTime <= 0)
        return;
    const Date base = focusAnchorAt.value_or(lastBreakAt);
    const Date shifted = base + awayTime;
    // Clamps the anchor between the last break and now: an anchor at 10:00, a last break at 9:30
    // and 20 minutes away, noted at 10:15, give 10:15.
    focusAnchorAt = std::min(now, std::max(lastBreakAt, shifted));
}

Date RecoveryService::cycleStart(std::optional<Date> sessionStartedAt) const
{
    // An anchor older than the last break is stale; the cycle then starts at the later of the last
    // break and the session start.
    if (focusAnchorAt && *focusAnchorAt >= lastBreakAt)
        return *focusAnchorAt;
    if (sessionStartedAt)
        return std::max(lastBreakAt, *sessionStartedAt);
    return lastBreakAt;
}
