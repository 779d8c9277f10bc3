/*
 * Gives each message personality three localized texts, a display name, a subtitle and a preview
 * line, each looked up through L10n on every call with the English wording as fallback. The three
 * switches share one key scheme: "message_personality.<name>", optionally followed by ".subtitle"
 * or ".preview".
 */
#include "model/MessagePersonality.h"

#include "model/L10n.h"

QString displayName(MessagePersonality personality)
{
    switch (personality) {
    case MessagePersonality::coach:
        return L10n::text("message_personality.coach", "Coach");
    case MessagePersonality::scientist:
        return L10n::text("message_personality.scientist", "Scientist");
    case MessagePersonality::friend_:
        // The key uses "friend", matching the raw value, not the enumerator spelling friend_.
        return L10n::text("message_personality.friend", "Friend");
    case MessagePersonality::stoic:
        return L10n::text("message_personality.stoic", "Stoic");
    }
    // An out-of-range value gives an empty string here and in the other two functions.
    return {};
}

QString subtitle(MessagePersonality personality)
{
    switch (personality) {
    case MessagePersonality::coach:
        return L10n::text("message_personality.coach.subtitle", "Warm & encouraging");
    case MessagePersonality::scientist:
        return L10n::text("message_personality.scientist.subtitle", "Calm & evidence-based");
    case MessagePersonality::friend_:
        return L10n::text("message_personality.friend.subtitle", "Gentle & familiar");
    case MessagePersonality::stoic:
        return L10n::text("message_personality.stoic.subtitle", "Quiet & reflective");
    }
    return {};
}

QString previewLine(MessagePersonality personality)
{
    switch (personality) {
    case MessagePersonality::coach:
        return L10n::text("message_personality.coach.preview", "Take a moment to reconnect.");
    case MessagePersonality::scientist:
        return L10n::text("message_personality.scientist.preview", "A short pause supports sustained attention.");
    case MessagePersonality::friend_:
        return L10n::text("message_personality.friend.preview", "You've been focused for a while.");
    case MessagePersonality::stoic:
        return L10n::text("message_personality.stoic.preview", "Rest is part of the work.");
    }
    return {};
}
