/*
 * Maps each app category to its localized session verb, looked up through L10n on every call with
 * the English wording as fallback.
 */
#include "model/AppCategory.h"

#include "model/L10n.h"

QString sessionVerb(AppCategory category)
{
    switch (category) {
    case AppCategory::deepWork:
        return L10n::text("app_category.deep_work.session_verb", "Deep focus in");
    case AppCategory::communication:
        return L10n::text("app_category.communication.session_verb", "Time in");
    case AppCategory::meeting:
        return L10n::text("app_category.meeting.session_verb", "Meeting in");
    case AppCategory::design:
        return L10n::text("app_category.design.session_verb", "Designing in");
    }
    // Only a value outside the four enumerators reaches here; it yields an empty string.
    return {};
}
