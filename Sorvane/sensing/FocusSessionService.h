#pragma once

#include "engines/SessionTimings.h"
#include "model/ActivitySnapshot.h"
#include "model/AppCategory.h"
#include "model/Date.h"
#include "model/FocusSessionState.h"
#include "sensing/SessionEndReason.h"

#include <functional>
#include <memory>
#include <optional>

class Clock;

// Decides when the user is in a focus session and how long it has run. It survives short absences,
// locks and sleeps (the rest is not counted), ends the session on an excursion away from work or on
// long inactivity, and tells its owner when a session becomes active and when it ends.
//
// `currentDuration` is what the session has counted: updated every tick while active, frozen while
// idle or paused. `sessionStartedAt` is moved forward after pauses and rests so that now minus the
// start stays the counted duration.
class FocusSessionService {
public:
    using SessionActivatedHandler = std::function<void(const ActivitySnapshot& snapshot)>;
    // The counted duration, whether the session had become active (rather than ending during its
    // warm-up), and why it ended. Recording the session is the owner's business.
    using SessionEndedHandler = std::function<void(double durationSeconds, bool wasActive, SessionEndReason reason)>;

    // Inactivity that ends a warming-up or active session.
    static constexpr double idleEndDuration = 600;

    // The clock must outlive the service.
    explicit FocusSessionService(const Clock& clock);

    // One tick of the machine, with the work classification of the frontmost application (none = not
    // work) and that application's timing profile. Does nothing while paused.
    void update(
        const ActivitySnapshot& snapshot, std::optional<AppCategory> classification, const SessionTimings& profile);
    // Ends any session that is not inactive, with the duration counted at the last update, pause or lock.
    void end(SessionEndReason reason);
    // A monitoring pause: a warm-up is dropped, an active or idle session keeps its duration frozen.
    void pause();
    // The end of a monitoring pause: the session continues from its frozen duration.
    void resume();

    void setOnSessionActivated(SessionActivatedHandler handler) { m_onSessionActivated = std::move(handler); }
    void setOnSessionEnded(SessionEndedHandler handler) { m_onSessionEnded = std::move(handler); }

    FocusSessionState state() const { return m_state; }
    double currentDuration() const { return m_currentDuration; }
    std::optional<Date> sessionStartedAt() const { return m_sessionStartedAt; }
    std::optional<Date> warmingUpStartedAt() const { return m_warmingUpStartedAt; }
    double currentWarmupDuration() const { return m_currentWarmupDuration; }
    double currentIdlePauseThreshold() const { return m_currentIdlePauseThreshold; }
    bool pausedForSystemRest() const { return m_pausedForSystemRest; }
    bool pausedForUser() const { return m_pausedForUser; }

private:
    void activate(const ActivitySnapshot& snapshot, Date now);
    void beginWarmup(double warmup, Date now);
    bool isWarmupComplete(const ActivitySnapshot& snapshot, double warmup, Date now) const;
    void resumeFromIdle(Date now);
    void discardWarmup();
    void applyInactivityRules(const ActivitySnapshot& snapshot, bool isWork, Date now);
    void freezeDuration(Date now);

    const Clock& m_clock;
    FocusSessionState m_state { FocusSessionState::inactive };
    double m_currentDuration { 0 };
    std::optional<Date> m_sessionStartedAt;
    std::optional<Date> m_warmingUpStartedAt;
    double m_currentWarmupDuration { 180 };
    double m_currentIdlePauseThreshold { 60 };
    bool m_pausedForSystemRest { false };
    bool m_pausedForUser { false };
    SessionActivatedHandler m_onSessionActivated;
    SessionEndedHandler m_onSessionEnded;
};
