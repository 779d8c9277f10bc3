#pragma once

#include "engines/PromptComposition.h"
#include "model/CognitiveLoadSnapshot.h"
#include "model/Date.h"
#include "model/FocusSessionState.h"
#include "model/MessagePersonality.h"
#include "model/RecoveryPrompt.h"
#include "model/RecoveryTriggerLevel.h"
#include "model/RecoveryType.h"
#include "model/SensitivityPreset.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <array>
#include <optional>

class MessagingEngine;

// One prompt level: when it is due and what break it offers.
struct PromptLevelRule {
    RecoveryTriggerLevel level;
    int baseThresholdMinutes; // of effective focus, before the sensitivity scale
    double duration; // planned length of the offered break, seconds
    RecoveryType recoveryType;
};

// What the prompt gate looks at, read from the session and the break cycle.
struct PromptGateInput {
    FocusSessionState sessionState { FocusSessionState::inactive };
    bool hasActiveRecovery { false };
    bool hasActivePrompt { false };
    Date now;
    Date lastPromptResolvedAt;
};

// The parts of the effective focus time. Counts are small; the multiplications cannot overflow.
struct EffectiveFocusInput {
    double cycleSeconds { 0 }; // now minus the cycle start, never negative
    double passiveSeconds { 0 }; // passive presence credited during the cycle
    int snoozeCount { 0 }; // prompts put off or dismissed in the cycle
    int triggerDelayMinutes { 0 }; // calibration; negative brings prompts forward
    int promptCreditMinutes { 0 }; // time-of-day band: late hours bring prompts forward
};

// The prompt decision of the evaluation step: when a level is due, what it offers, how it gives way to a
// meeting or to sunshine, the quiet period after a return, and the recovery score's slow decay under
// sustained overload. State in, decision out; the caller supplies clocks and new identifiers.
class PromptDecision {
public:
    static constexpr double minimumPromptGap = 300; // seconds after the last resolution
    static constexpr double returnGrace = 540; // seconds without prompts after a return
    static constexpr double snoozePenalty = 600; // seconds of effective focus per put-off
    static constexpr int meetingLeadMinutes = 15; // a meeting closer than this shortens a long break
    static constexpr double meetingReplacesAbove = 300; // seconds; shorter prompts stay as they are
    static constexpr double meetingStretchDuration = 120;
    static constexpr int decayAboveLoadScore = 80;
    static constexpr int recoveryScoreFloor = 35;

    // light, recommended, highPriority, immersive.
    static const std::array<PromptLevelRule, 4>& levelRules();
    static const PromptLevelRule& rule(RecoveryTriggerLevel level);
    // The level's threshold in minutes of effective focus for the preset.
    static int thresholdMinutes(RecoveryTriggerLevel level, SensitivityPreset preset);

    // A prompt may be composed only during an active session, with no break running and no prompt open,
    // and not within 300 s of the last resolution.
    static bool isGateOpen(const PromptGateInput& input);

    static double effectiveFocusSeconds(const EffectiveFocusInput& input);

    // The highest level that is reached and has not fired in this cycle (`triggered` holds raw values).
    static std::optional<RecoveryTriggerLevel> dueLevel(
        double effectiveMinutes, SensitivityPreset preset, const QSet<int>& triggered);

    // The prompt of a level with its composed texts.
    static RecoveryPrompt makePrompt(RecoveryTriggerLevel level, const PromptComposition& composition, QUuid id);

    // A long break offered shortly before a meeting becomes a two-minute stretch; none when the prompt
    // stays as it is.
    static std::optional<RecoveryPrompt> adaptedForMeeting(const RecoveryPrompt& prompt,
        std::optional<int> minutesUntilMeeting, const std::optional<QString>& meetingTitle, QUuid id);
    static QString meetingMessage(int minutesUntilMeeting, const std::optional<QString>& meetingTitle);

    // A walk offered in sunshine says so; none when the prompt stays as it is.
    static std::optional<RecoveryPrompt> adaptedForWeather(const RecoveryPrompt& prompt, bool isSunny,
        std::optional<double> temperatureCelsius, MessagePersonality personality, const MessagingEngine& messaging,
        QUuid id);

    static bool isWithinReturnGrace(std::optional<Date> graceUntil, Date now);

    // One point less for every evaluation of an active session whose load stays above 80, down to 35.
    static int decayedRecoveryScore(int recoveryScore, FocusSessionState sessionState, int loadScore);

    // A new load snapshot is shown when its level, recommendation or message changed, or its score moved
    // by more than one point; smaller wobbles are not worth a redraw.
    static bool isWorthPublishing(const CognitiveLoadSnapshot& published, const CognitiveLoadSnapshot& next);
};
