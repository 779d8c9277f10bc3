#pragma once

#include "app/ActiveRecoverySession.h"
#include "model/Date.h"
#include "model/RecoveryPrompt.h"
#include "model/StretchRoutine.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class Clock;

// The break cycle in memory: the prompt on offer, the running break, the levels already prompted in this
// cycle, the last break and the focus anchor, the day's breaks and recovery score, the put-offs, and when
// the last prompt was resolved. Its operations are small state changes; AppState decides when to prompt
// and reads and writes the fields directly. Main thread only.
class RecoveryService {
public:
    // The clock must outlive the service; the creation time becomes the first `lastBreakAt`.
    explicit RecoveryService(const Clock& clock, RandomIndexSource randomIndex = systemRandomIndex);

    static constexpr const char* lastStretchRoutineKey = "lastStretchRoutineID";
    static constexpr int initialRecoveryScore = 100;

    std::optional<RecoveryPrompt> activePrompt;
    std::optional<ActiveRecoverySession> activeRecovery;
    QSet<int> triggeredLevels; // raw values 1...4 of the levels prompted in this cycle
    Date lastBreakAt; // the last credited break, or the last restart of the cycle
    std::optional<Date> focusAnchorAt; // start of the current focus stretch, when later than the last break
    int breaksTaken { 0 };
    int recoveryScore { initialRecoveryScore };
    int snoozeCount { 0 }; // prompts put off or dismissed in this cycle
    std::optional<QString> lastPromptCopyKey;
    Date lastPromptResolvedAt; // starts in the distant past, so the first prompt needs no wait

    // Told about every finished break: type, planned seconds, completed seconds, credited.
    std::function<void(RecoveryType, double, double, bool)> onRecoveryCompleted;
    // Told about every delivered prompt; the evaluation step calls it.
    std::function<void(const RecoveryPrompt&)> onPromptDelivered;

    Date now() const;

    // Turns the open prompt into a running break of its type and length.
    void acceptPrompt();
    // "Later": drops the prompt and counts a put-off, also when no prompt is open.
    void snoozePrompt();
    // A dismissal counts as a put-off in the cycle, exactly like "Later".
    void dismissPrompt();
    // After a failed presentation: the level counts as fired, nothing is stamped.
    void abandonActivePrompt();
    // Restarts the cycle at `date`. The prompt, the running break, the day's counts and the resolution
    // time stay.
    void resetCycle(Date date);
    // Starts a break (replacing a running one without recording it). A stretch gets a routine other than
    // the one used last.
    void startRecovery(RecoveryType type, double duration, bool useDefaultDuration);
    void advanceStretchRoutine();
    // Ends the running break and answers whether it was credited.
    bool finishRecovery(bool completedFully);
    void noteFocusStarted(Date date);
    // Moves the focus anchor forward by an away time, never before the last break nor past `now`.
    void shiftFocusAnchor(double awayTime, Date now);

    // Where the current cycle began: the focus anchor when it is set and not before the last break,
    // otherwise the later of the last break and the session start.
    Date cycleStart(std::optional<Date> sessionStartedAt) const;

private:
    const Clock& m_clock;
    RandomIndexSource m_randomIndex;
};
