/*
 * Gives each reflection outcome its localized name, looked up through L10n::text on every call; an
 * undeclared value gets an empty string.
 */
#include "model/ReflectionOutcome.h"

#include "model/L10n.h"

QString displayName(ReflectionOutcome outcome)
{
    switch (outcome) {
    case ReflectionOutcome::better:
        return L10n::text("reflection_outcome.better", "Better");
    case ReflectionOutcome::same:
        return L10n::text("reflection_outcome.same", "Same");
    case ReflectionOutcome::worse:
        return L10n::text("reflection_outcome.worse", "Worse");
    }
    return {};
}
