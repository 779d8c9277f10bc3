#pragma once

#include "engines/AppAwareMessagingEngine.h"
#include "engines/PromptComposition.h"
#include "model/Clock.h"
#include "model/CognitiveLoadLevel.h"
#include "model/MessagePersonality.h"
#include "model/PromptAppUsage.h"
#include "model/RecoveryTriggerLevel.h"

#include <QString>
#include <optional>
#include <vector>

// The application that dominated the session, as the app-usage tracker ranks it.
struct PromptPrimaryApp {
    QString bundleIdentifier;
    QString name;
    double dwellSeconds { 0 };
};

// The session's app usage as far as a prompt needs it; the app-usage tracker picks the featured apps
// (at most three) and the primary app.
struct PromptUsage {
    std::vector<PromptAppUsage> featuredApps;
    std::optional<PromptPrimaryApp> primaryApp;
    int minutesSinceActivity { 0 };
    double sessionDuration { 0 };
};

// Writes what a due recovery prompt says: app-aware copy when one application clearly dominated the
// session, otherwise fixed texts by level and personality.
class RecoveryTriggerEngine {
public:
    // The clock is read only for the time of day of the generic wording.
    explicit RecoveryTriggerEngine(AppAwareMessagingEngine appAwareMessagingEngine = AppAwareMessagingEngine(),
        const Clock& clock = SystemClock::shared());

    PromptComposition makePrompt(RecoveryTriggerLevel level, const PromptUsage& usage, MessagePersonality personality,
        CognitiveLoadLevel loadLevel, const std::optional<QString>& lastCopyKey) const;

    // The fixed texts used when no application dominated the session.
    QString genericTitle(RecoveryTriggerLevel level) const;
    QString genericMessage(
        RecoveryTriggerLevel level, MessagePersonality personality, CognitiveLoadLevel loadLevel, Date now) const;

    const AppAwareMessagingEngine& appAwareMessagingEngine() const { return m_appAwareMessagingEngine; }

private:
    AppAwareMessagingEngine m_appAwareMessagingEngine;
    const Clock* m_clock { &SystemClock::shared() };
};
