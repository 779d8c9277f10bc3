/*
 * Maps each recovery type to its localized display name and its fixed duration label. Each text is
 * looked up through L10n::text, from a translation key and the default text beside it, on every
 * call.
 */
#include "model/RecoveryType.h"

#include "model/L10n.h"

QString displayName(RecoveryType type)
{
    switch (type) {
    case RecoveryType::walk:
        return L10n::text("recovery_type.walk", "Walk");
    case RecoveryType::run:
        return L10n::text("recovery_type.run", "Run");
    case RecoveryType::stretch:
        return L10n::text("recovery_type.stretch", "Stretch");
    case RecoveryType::hydration:
        return L10n::text("recovery_type.hydration", "Hydration");
    case RecoveryType::eyes:
        return L10n::text("recovery_type.eyes", "Eyes");
    case RecoveryType::breathe:
        return L10n::text("recovery_type.breathe", "Breathe");
    }
    // Reached only for a value that is no declared case, such as one made by a bad cast; the
    // caller then gets an empty string.
    return {};
}

QString durationLabel(RecoveryType type)
{
    switch (type) {
    case RecoveryType::walk:
        return L10n::text("recovery_type.walk.duration_label", "10 min");
    case RecoveryType::run:
        return L10n::text("recovery_type.run.duration_label", "25 min");
    case RecoveryType::stretch:
        return L10n::text("recovery_type.stretch.duration_label", "3 min");
    case RecoveryType::hydration:
        return L10n::text("recovery_type.hydration.duration_label", "1 min");
    case RecoveryType::eyes:
        return L10n::text("recovery_type.eyes.duration_label", "20 sec");
    case RecoveryType::breathe:
        return L10n::text("recovery_type.breathe.duration_label", "2 min");
    }
    // An undeclared value gets an empty label here too.
    return {};
}
