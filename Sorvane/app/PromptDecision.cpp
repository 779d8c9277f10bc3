/*
 * Holds the prompt rules as stateless functions. A static table of four levels gives each level a
 * base threshold, a break length and a break type. The evaluation step checks the gate, sums
 * effective focus, picks the due level, builds the prompt and may adapt it for a meeting or
 * sunshine.
 */
#include "app/PromptDecision.h"

#include "engines/MessagingEngine.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

const std::array<PromptLevelRule, 4>& PromptDecision::levelRules()
{
    // Built once on first use. Each row holds the level, its base minutes, the break seconds and
    // the break type; recommended, for example, offers a 600 s walk after 90 base minutes.
    static const std::array<PromptLevelRule, 4> rules { {
        { RecoveryTriggerLevel::light, 45, 120, RecoveryType::stretch },
        { RecoveryTriggerLevel::recommended, 90, 600, RecoveryType::walk },
        { RecoveryTriggerLevel::highPriority, 120, 900, RecoveryType::walk },
        { RecoveryTriggerLevel::immersive, 180, 900, RecoveryType::walk },
    } };
    return rules;
}

// The level's raw value must lie in 1...4, so that light maps to index 0.
const PromptLevelRule& PromptDecision::rule(RecoveryTriggerLevel level)
{
    // The table is in raw-value order, 1...4.
    return levelRules()[static_cast<size_t>(level) - 1];
}

int PromptDecision::thresholdMinutes(RecoveryTriggerLevel level, SensitivityPreset preset)
{
    return scaledMinutes(preset, rule(level).baseThresholdMinutes);
}

bool PromptDecision::isGateOpen(const PromptGateInput& input)
{
    // With >=, the gate opens exactly 300 s after a resolution.
    return input.sessionState == FocusSessionState::active && !input.hasActiveRecovery && !input.hasActivePrompt
        && input.now - input.lastPromptResolvedAt >= minimumPromptGap;
}

double PromptDecision::effectiveFocusSeconds(const EffectiveFocusInput& input)
{
    // Passive time is taken off the cycle, floored at zero. Example: a 3000 s cycle with 600
    // passive, one snooze, no delay and a 10-minute credit gives 600 + 2400 - 600 = 2400 s.
    double focused = std::max(0.0, input.cycleSeconds - input.passiveSeconds);
    double seconds = input.promptCreditMinutes * 60.0 + focused - snoozePenalty * input.snoozeCount
        - 60.0 * input.triggerDelayMinutes;
    // Floored at zero, so many snoozes cannot make effective focus negative.
    return std::max(0.0, seconds);
}

std::optional<RecoveryTriggerLevel> PromptDecision::dueLevel(
    double effectiveMinutes, SensitivityPreset preset, const QSet<int>& triggered)
{
    const auto& rules = levelRules();
    // Walks from immersive down to light, so the first match is the highest level reached and not
    // yet fired. With base thresholds, 100 minutes and recommended already fired, light is
    // returned.
    for (auto it = rules.rbegin(); it != rules.rend(); ++it) {
        if (thresholdMinutes(it->level, preset) <= effectiveMinutes && !triggered.contains(static_cast<int>(it->level)))
            return it->level;
    }
    return std::nullopt;
}

RecoveryPrompt PromptDecision::makePrompt(RecoveryTriggerLevel level, const PromptComposition& composition, QUuid id)
{
    const PromptLevelRule& levelRule = rule(level);
    // Type and length come from the level's rule; texts, featured apps and the stat line come from
    // the composition.
    return RecoveryPrompt {
        id,
        level,
        composition.title,
        composition.message,
        levelRule.recoveryType,
        levelRule.duration,
        QList<PromptAppUsage>(composition.featuredApps.begin(), composition.featuredApps.end()),
        composition.statLine,
    };
}

QString PromptDecision::meetingMessage(int minutesUntilMeeting, const std::optional<QString>& meetingTitle)
{
    return QStringLiteral("You have ") + QString::number(minutesUntilMeeting) + QStringLiteral(" minutes until \"")
        + meetingTitle.value_or(QStringLiteral("a meeting")) + QStringLiteral("\". Take a brief stretch instead.");
}

std::optional<RecoveryPrompt> PromptDecision::adaptedForMeeting(const RecoveryPrompt& prompt,
    std::optional<int> minutesUntilMeeting, const std::optional<QString>& meetingTitle, QUuid id)
{
    // Keeps the prompt when no meeting is known, the meeting is 15 or more minutes away, or the
    // break lasts 300 s or less. A 600 s walk 10 minutes before a meeting becomes a 120 s stretch.
    if (!minutesUntilMeeting || *minutesUntilMeeting >= meetingLeadMinutes || prompt.duration <= meetingReplacesAbove)
        return std::nullopt;
    RecoveryPrompt adapted = prompt;
    adapted.id = id;
    adapted.title = QStringLiteral("Quick reset before your meeting");
    adapted.message = meetingMessage(*minutesUntilMeeting, meetingTitle);
    adapted.recoveryType = RecoveryType::stretch;
    adapted.duration = meetingStretchDuration;
    return adapted;
}

std::optional<RecoveryPrompt> PromptDecision::adaptedForWeather(const RecoveryPrompt& prompt, bool isSunny,
    std::optional<double> temperatureCelsius, MessagePersonality personality, const MessagingEngine& messaging,
    QUuid id)
{
    // Only a walk in sunshine changes: its message is replaced, while title, type and length stay.
    if (!isSunny || prompt.recoveryType != RecoveryType::walk)
        return std::nullopt;
    // A reading that is no plausible temperature is left out of the line rather than printed.
    if (temperatureCelsius && (!std::isfinite(*temperatureCelsius) || std::abs(*temperatureCelsius) > 1000))
        temperatureCelsius.reset();
    RecoveryPrompt adapted = prompt;
    adapted.id = id;
    adapted.message = messaging.weatherWalkLine(personality, temperatureCelsius);
    return adapted;
}

bool PromptDecision::isWithinReturnGrace(std::optional<Date> graceUntil, Date now)
{
    return graceUntil && now < *graceUntil;
}

int PromptDecision::decayedRecoveryScore(int recoveryScore, FocusSessionState sessionState, int loadScore)
{
    // Applies only during an active session with load above 80: 50 drops to 49, while 35 stays at
    // 35.
    if (sessionState != FocusSessionState::active || loadScore <= decayAboveLoadScore)
        return recoveryScore;
    return std::max(recoveryScoreFloor, recoveryScore - 1);
}

bool PromptDecision::isWorthPublishing(const CognitiveLoadSnapshot& published, const CognitiveLoadSnapshot& next)
{
    // A score move of exactly one point is ignored: 60 to 61 is not published, but 60 to 62 is.
    return next.level != published.level || next.recommendedRecovery != published.recommendedRecovery
        || next.message != published.message || std::abs(next.score - published.score) > 1;
}
