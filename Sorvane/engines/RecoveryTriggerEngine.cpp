/*
 * Composes the title, message and copy key of a recovery prompt from the session's app usage.
 * makePrompt first fills the stat line and featured apps, then tries app-aware copy through the
 * messaging engine: a copy context for the primary app, its variant table, a chosen variant and
 * filled placeholders. When no primary app clears the dwell threshold, or its table comes back
 * empty, it falls back to genericTitle and genericMessage. The latter reads the clock for the time
 * of day.
 */
#include "engines/RecoveryTriggerEngine.h"

#include "engines/SmartWorkClassifier.h"
#include "engines/TimeOfDayBucket.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// A primary app speaks by name only when it held at least a tenth of the session, and never less than
// five minutes.
double appAwareThreshold(double sessionDuration)
{
    // Worked numbers: a 3600 s session needs 360 s of dwell. A 1200 s session would need only 120
    // s, so the 300 s floor applies instead.
    return std::max(0.1 * sessionDuration, 300.0);
}

// Afternoon is local hours 12 to 16, as timeOfDayBucket defines it.
bool isAfternoon(Date now)
{
    return timeOfDayBucket(now) == TimeOfDayBucket::afternoon;
}

}

// Only the clock's address is kept, so the clock must outlive the engine.
RecoveryTriggerEngine::RecoveryTriggerEngine(AppAwareMessagingEngine appAwareMessagingEngine, const Clock& clock)
    : m_appAwareMessagingEngine(std::move(appAwareMessagingEngine))
    , m_clock(&clock)
{
}

PromptComposition RecoveryTriggerEngine::makePrompt(RecoveryTriggerLevel level, const PromptUsage& usage,
    MessagePersonality personality, CognitiveLoadLevel loadLevel, const std::optional<QString>& lastCopyKey) const
{
    PromptComposition composition;
    // Featured apps and the stat line are set before the branch, so both the app-aware and the
    // generic result carry them.
    composition.featuredApps = usage.featuredApps;
    composition.statLine
        = m_appAwareMessagingEngine.statLine(usage.featuredApps, usage.minutesSinceActivity, usage.sessionDuration);

    const auto& primary = usage.primaryApp;
    // An absent primary app, or one whose dwell is below the threshold, goes straight to the
    // generic texts.
    if (primary && primary->dwellSeconds >= appAwareThreshold(usage.sessionDuration)) {
        const PromptCopyContext context = m_appAwareMessagingEngine.copyContext(
            primary->bundleIdentifier, primary->name, SmartWorkClassifier::knownCategory(primary->bundleIdentifier));
        const std::vector<PromptCopyVariant> table = m_appAwareMessagingEngine.copyTable(context);
        // The table ships with the program; should it be missing, the generic texts still say something.
        if (!table.empty()) {
            // The previous prompt's copy key goes to the chooser together with the context's
            // rotation key.
            const auto chosen = m_appAwareMessagingEngine.chooseVariant(table, context.rotationKey(), lastCopyKey);
            QStringList featuredNames;
            for (const PromptAppUsage& app : usage.featuredApps)
                featuredNames.append(app.name);
            // Whole minutes of dwell, truncated and never below 1: 330 s gives 5, and 359 s still
            // gives 5.
            const long long minutes = std::max(1LL, static_cast<long long>(std::trunc(primary->dwellSeconds / 60)));
            // Featured names are joined with " & ", so two apps A and B give "A & B", and no
            // featured apps give an empty string.
            const PromptPlaceholderValues values { context.displayName(), QString::number(minutes),
                featuredNames.join(QStringLiteral(" & ")) };
            // Title and body are filled from the same values, so a placeholder reads the same in
            // both.
            composition.title = AppAwareMessagingEngine::fillPlaceholders(chosen.variant.title, values);
            composition.message = AppAwareMessagingEngine::fillPlaceholders(chosen.variant.body, values);
            composition.copyKey = chosen.copyKey;
            return composition;
        }
    }

    // The generic path leaves the copy key at the composition's default. It is the only path that
    // reads the clock.
    composition.title = genericTitle(level);
    composition.message = genericMessage(level, personality, loadLevel, m_clock->now());
    return composition;
}

QString RecoveryTriggerEngine::genericTitle(RecoveryTriggerLevel level) const
{
    // The title depends on the level alone; personality and load do not change it.
    switch (level) {
    case RecoveryTriggerLevel::light:
        return QStringLiteral("You've been focused for a while.");
    case RecoveryTriggerLevel::recommended:
        return QStringLiteral("Take a moment to reconnect.");
    case RecoveryTriggerLevel::highPriority:
        return QStringLiteral("Your mind has been working hard.");
    case RecoveryTriggerLevel::immersive:
        return QStringLiteral("Breathe. Stretch. Look around.");
    }
    // Reached only for a level outside the four enumerators, which yields an empty title.
    return {};
}

QString RecoveryTriggerEngine::genericMessage(
    RecoveryTriggerLevel level, MessagePersonality personality, CognitiveLoadLevel loadLevel, Date now) const
{
    // Overload changes the wording only for the coach and scientist at the high-priority level.
    const bool overloaded = loadLevel == CognitiveLoadLevel::overloaded;
    switch (level) {
    case RecoveryTriggerLevel::light:
        switch (personality) {
        case MessagePersonality::coach:
            return QStringLiteral("Maybe stand up and stretch for a couple of minutes.");
        case MessagePersonality::scientist:
            return QStringLiteral("Short pauses help sustain attention and ease physical strain.");
        case MessagePersonality::friend_:
            return QStringLiteral("You've been locked in. How about a small reset?");
        case MessagePersonality::stoic:
            return QStringLiteral("A brief pause strengthens what comes next.");
        }
        break;
    case RecoveryTriggerLevel::recommended:
        switch (personality) {
        case MessagePersonality::coach:
            // The time of day matters only here. The coach at the recommended level has one
            // wording for the afternoon and another for every other band.
            return isAfternoon(now) ? QStringLiteral("You've been focused for a while. Movement might feel good.")
                                    : QStringLiteral("Maybe it's time to reconnect.");
        case MessagePersonality::scientist:
            return QStringLiteral("Sustained focus benefits from a short walk or stretch.");
        case MessagePersonality::friend_:
            return QStringLiteral("Your mind might appreciate a brief change of scene.");
        case MessagePersonality::stoic:
            return QStringLiteral("Step away briefly. Return with more space.");
        }
        break;
    case RecoveryTriggerLevel::highPriority:
        switch (personality) {
        case MessagePersonality::coach:
            return overloaded ? QStringLiteral("You've been at it a long time. A real pause could help.")
                              : QStringLiteral("Take a moment to reconnect before continuing.");
        case MessagePersonality::scientist:
            return overloaded ? QStringLiteral("Extended focus benefits from a longer recovery break.")
                              : QStringLiteral("Take a moment to reconnect before continuing.");
        case MessagePersonality::friend_:
            return QStringLiteral("You've been deep in it. Come back when you're ready.");
        case MessagePersonality::stoic:
            return QStringLiteral("Endurance without recovery is borrowed time.");
        }
        break;
    case RecoveryTriggerLevel::immersive:
        switch (personality) {
        case MessagePersonality::coach:
            return QStringLiteral("You've been in deep focus for hours. Step outside if you can.");
        case MessagePersonality::scientist:
            return QStringLiteral("Extended cognitive load calls for a longer recovery.");
        case MessagePersonality::friend_:
            return QStringLiteral("You've been at this a long while. Give yourself real space.");
        case MessagePersonality::stoic:
            return QStringLiteral("Leave the desk. Return renewed.");
        }
        break;
    }
    // A level or personality outside the enumerators breaks out of its switch and ends here with
    // an empty message.
    return {};
}
