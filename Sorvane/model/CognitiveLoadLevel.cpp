/*
 * Maps each load level to a localized display name and to a symbol name; symbol names are fixed
 * identifiers and are never translated.
 */
#include "model/CognitiveLoadLevel.h"

#include "model/L10n.h"

QString displayName(CognitiveLoadLevel level)
{
    switch (level) {
    case CognitiveLoadLevel::fresh:
        return L10n::text("cognitive_load.fresh", "Fresh");
    case CognitiveLoadLevel::focused:
        return L10n::text("cognitive_load.focused", "Focused");
    case CognitiveLoadLevel::fatigued:
        return L10n::text("cognitive_load.fatigued", "Fatigued");
    case CognitiveLoadLevel::overloaded:
        return L10n::text("cognitive_load.overloaded", "Overloaded");
    }
    // Empty for a value outside the enumeration.
    return {};
}

QString symbolName(CognitiveLoadLevel level)
{
    switch (level) {
    case CognitiveLoadLevel::fresh:
        return QStringLiteral("circle.dotted");
    case CognitiveLoadLevel::focused:
        return QStringLiteral("circle");
    case CognitiveLoadLevel::fatigued:
        return QStringLiteral("circle.bottomhalf.filled");
    case CognitiveLoadLevel::overloaded:
        return QStringLiteral("exclamationmark.circle.fill");
    }
    // An out-of-range value falls back to the fresh symbol, so this function never returns an
    // empty name.
    return QStringLiteral("circle.dotted");
}
