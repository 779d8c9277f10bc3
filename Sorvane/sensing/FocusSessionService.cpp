/*
 * Runs the focus session state machine through inactive, warming up, active, idle and paused on
 * each update tick. update() first checks whether a warm-up has completed, then sends ticks
 * without work or without user activity to the inactivity rules, and otherwise advances the state.
 * A counted duration is now minus m_sessionStartedAt, and pauses and rests move that start forward
 * so the frozen m_currentDuration carries on. The owner calls end(), pause() and resume(), and
 * hears of activation and ending through the optional handlers.
 */
#include "sensing/FocusSessionService.h"

#include "model/Clock.h"

#include <algorithm>

FocusSessionService::FocusSessionService(const Clock& clock)
    : m_clock(clock)
{
}

void FocusSessionService::update(
    const ActivitySnapshot& snapshot, std::optional<AppCategory> classification, const SessionTimings& profile)
{
    // A paused session leaves only through resume() or end(), and the idle pause threshold also
    // keeps its old value until then.
    if (m_state == FocusSessionState::paused)
        return;
    const Date now = m_clock.now();
    // Taken from every tick's profile, unlike the warm-up length, which is fixed when the warm-up
    // begins.
    m_currentIdlePauseThreshold = profile.idlePause;

    // A completed warm-up activates even while the user reads without input.
    if (m_state == FocusSessionState::warmingUp && classification && isWarmupComplete(snapshot, profile.warmup, now)) {
        activate(snapshot, now);
        return;
    }

    // Having no classification counts as not work, so applyInactivityRules gets isWork = false.
    if (!classification || !snapshot.isUserActive) {
        applyInactivityRules(snapshot, classification.has_value(), now);
        return;
    }

    switch (m_state) {
    case FocusSessionState::inactive:
        // Example: with a warm-up of 180, a work application already in front for 200 s activates
        // at once, while 120 s starts a fresh warm-up.
        if (snapshot.workAppForegroundDuration && *snapshot.workAppForegroundDuration >= profile.warmup)
            activate(snapshot, now);
        else
            beginWarmup(profile.warmup, now);
        break;
    case FocusSessionState::warmingUp:
        break;
    case FocusSessionState::active:
        // The duration is recomputed from the start instead of being added up, so a missed tick
        // loses no time.
        if (m_sessionStartedAt)
            m_currentDuration = now - *m_sessionStartedAt;
        break;
    case FocusSessionState::idle:
        resumeFromIdle(now);
        break;
    case FocusSessionState::paused:
        break;
    }
}

void FocusSessionService::applyInactivityRules(const ActivitySnapshot& snapshot, bool isWork, Date now)
{
    if (snapshot.isScreenLocked || snapshot.isSystemSleeping) {
        switch (m_state) {
        case FocusSessionState::active:
        case FocusSessionState::idle:
            // Only the first rest tick freezes; the ticks after it must not count the rest.
            if (!m_pausedForSystemRest)
                freezeDuration(now);
            m_state = FocusSessionState::idle;
            m_pausedForSystemRest = true;
            break;
        case FocusSessionState::warmingUp:
            discardWarmup();
            break;
        case FocusSessionState::inactive:
        case FocusSessionState::paused:
            break;
        }
        return;
    }

    // Seconds since the snapshot's last input; for example, 700 s against idleEndDuration 600 ends
    // the session with idleTimeout.
    const double idleFor = now - snapshot.lastActivityAt;
    switch (m_state) {
    case FocusSessionState::idle:
        // Back from a lock or sleep into something that is not work.
        if (!isWork && m_pausedForSystemRest)
            end(SessionEndReason::excursion);
        break;
    case FocusSessionState::warmingUp:
    case FocusSessionState::active:
        // The idle timeout is tested before the excursion, so a long-idle session away from work
        // reports idleTimeout.
        if (!snapshot.isUserActive && idleFor >= idleEndDuration)
            end(SessionEndReason::idleTimeout);
        else if (!isWork)
            end(SessionEndReason::excursion);
        else if (m_state == FocusSessionState::active && idleFor >= m_currentIdlePauseThreshold)
            m_state = FocusSessionState::idle;
        break;
    case FocusSessionState::inactive:
    case FocusSessionState::paused:
        break;
    }
}

void FocusSessionService::end(SessionEndReason reason)
{
    if (m_state == FocusSessionState::inactive)
        return;
    // Paused counts as active because pause() reaches paused only from active or idle.
    const bool wasActive = m_state == FocusSessionState::active || m_state == FocusSessionState::idle
        || m_state == FocusSessionState::paused;
    // Read before the reset below zeroes it.
    const double duration = m_currentDuration;

    m_state = FocusSessionState::inactive;
    m_sessionStartedAt.reset();
    m_warmingUpStartedAt.reset();
    m_currentDuration = 0;
    m_pausedForSystemRest = false;
    m_pausedForUser = false;

    // The handler runs after every field is reset, so state() reads inactive inside it.
    logSessionEnded(reason, duration);
    if (m_onSessionEnded)
        m_onSessionEnded(duration, wasActive, reason);
}

void FocusSessionService::pause()
{
    switch (m_state) {
    case FocusSessionState::warmingUp:
        discardWarmup();
        break;
    case FocusSessionState::active:
        // The duration is frozen before the state changes, so the time spent paused is never
        // counted.
        freezeDuration(m_clock.now());
        m_state = FocusSessionState::paused;
        m_pausedForUser = true;
        break;
    case FocusSessionState::idle:
        m_state = FocusSessionState::paused;
        m_pausedForUser = true;
        break;
    case FocusSessionState::inactive:
    case FocusSessionState::paused:
        break;
    }
}

void FocusSessionService::resume()
{
    if (m_state != FocusSessionState::paused || !m_pausedForUser)
        return;
    m_pausedForUser = false;
    m_state = FocusSessionState::active;
    // Example: with 900 s counted and a resume at T, the start becomes T − 900, so the next active
    // tick goes on from 900.
    m_sessionStartedAt = m_clock.now() - m_currentDuration;
    m_warmingUpStartedAt.reset();
}

void FocusSessionService::activate(const ActivitySnapshot& snapshot, Date now)
{
    m_state = FocusSessionState::active;
    m_sessionStartedAt = now;
    m_warmingUpStartedAt.reset();
    m_currentDuration = 0;
    if (m_onSessionActivated)
        m_onSessionActivated(snapshot);
}

void FocusSessionService::beginWarmup(double warmup, Date now)
{
    m_state = FocusSessionState::warmingUp;
    m_warmingUpStartedAt = now;
    m_currentWarmupDuration = warmup;
    m_currentDuration = 0;
}

bool FocusSessionService::isWarmupComplete(const ActivitySnapshot& snapshot, double warmup, Date now) const
{
    // Either criterion completes the warm-up: the work application's own time in front, or the
    // time elapsed since beginWarmup.
    if (snapshot.workAppForegroundDuration && *snapshot.workAppForegroundDuration >= warmup)
        return true;
    // The warm-up length in force when it began, not this tick's profile.
    return m_warmingUpStartedAt && now - *m_warmingUpStartedAt >= m_currentWarmupDuration;
}

void FocusSessionService::resumeFromIdle(Date now)
{
    m_state = FocusSessionState::active;
    m_warmingUpStartedAt.reset();
    if (m_pausedForSystemRest || m_pausedForUser) {
        // The frozen duration continues; the rest or pause is not counted.
        m_sessionStartedAt = now - m_currentDuration;
        m_pausedForSystemRest = false;
        m_pausedForUser = false;
    } else if (m_sessionStartedAt) {
        // An idle stretch without a lock counts as part of the session.
        m_currentDuration = now - *m_sessionStartedAt;
    }
}

void FocusSessionService::discardWarmup()
{
    m_state = FocusSessionState::inactive;
    m_warmingUpStartedAt.reset();
    m_currentDuration = 0;
}

void FocusSessionService::freezeDuration(Date now)
{
    // A session that never activated has no start, so its duration stays as it was.
    if (m_sessionStartedAt)
        m_currentDuration = now - *m_sessionStartedAt;
}
