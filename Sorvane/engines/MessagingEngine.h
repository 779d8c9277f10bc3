#pragma once

#include "engines/DashboardMoment.h"
#include "model/Clock.h"
#include "model/CognitiveLoadLevel.h"
#include "model/Date.h"
#include "model/FocusSessionState.h"
#include "model/MessagePersonality.h"
#include "model/RecoveryType.h"
#include "model/SensitivityPreset.h"

#include <QString>
#include <optional>

// What the dashboard publishes: the moment with its headline and detail line.
struct DashboardTexts {
    DashboardMoment moment { DashboardMoment::inactive };
    QString title;
    QString detail;

    bool operator==(const DashboardTexts&) const = default;
};

// Inputs of the recommended-action line, as the evaluation step has them at hand.
struct RecommendedActionContext {
    MessagePersonality personality { MessagePersonality::coach };
    Date now;
    // Focus today including the current session, seconds.
    double focusTodaySeconds { 0 };
    double minutesSinceBreak { 0 };
    SensitivityPreset sensitivity { SensitivityPreset::balanced };
    // Level and recommendation of the load snapshot just computed.
    CognitiveLoadLevel level { CognitiveLoadLevel::fresh };
    std::optional<RecoveryType> recommendedRecovery;
    double currentSessionSeconds { 0 };
};

// The engines' own wording: dashboard moments, walk and recovery lines, and relative day phrases.
// These texts are plain English strings; only weekday and month names follow the current locale.
// A small value type: every user creates its own.
class MessagingEngine {
public:
    // The clock decides which day is "today" for relativeDayPhrase().
    explicit MessagingEngine(const Clock& clock = SystemClock::shared());

    double momentHysteresisMinutes() const { return m_momentHysteresisMinutes; }

    QString dashboardDetail(DashboardMoment moment, const QString& sessionText, const QString& focusText) const;

    // The moment of a running session. previous is the moment shown so far; it is kept a little past its
    // boundaries so the dashboard does not flicker between two readings.
    DashboardMoment dashboardMoment(DashboardMoment previous, double focusMinutes, double minutesSinceBreak,
        bool isPassivelyPresent, CognitiveLoadLevel level, SensitivityPreset sensitivity, Date now) const;

    // Moment, title and detail for a session state; moment is used only while the session is active.
    DashboardTexts dashboardTexts(FocusSessionState sessionState, DashboardMoment moment, const QString& sessionText,
        const QString& focusText) const;

    // temperature in degrees Celsius; it must be finite and fit a whole number.
    QString weatherWalkLine(MessagePersonality personality, std::optional<double> temperature) const;

    QString tagline(RecoveryType type, MessagePersonality personality) const;

    // Places a past moment in time: "This morning", "Yesterday evening", "Tuesday afternoon", "Mar 3 night".
    // Today and yesterday are judged against the engine's clock; now only counts the days back.
    QString relativeDayPhrase(Date date, Date now) const;

    QString recommendedAction(const RecommendedActionContext& context) const;

private:
    const Clock* m_clock { &SystemClock::shared() };
    double m_momentHysteresisMinutes { 3 };
};
