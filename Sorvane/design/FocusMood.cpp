/*
 * Holds each focus mood's palette as fixed opaque sRGB tokens. It provides a component-wise blend
 * and a resolver that tints glow and line toward an accent. It also maps moods to debug names.
 */
#include "design/FocusMood.h"

#include <algorithm>

namespace {

QColor rgb(double red, double green, double blue)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), 1.0f);
}

}

FocusMoodTokens tokens(FocusMood mood)
{
    switch (mood) {
    case FocusMood::sunrise:
        // Each mood gives five opaque colours and two numbers, in FocusMoodTokens' declaration
        // order.
        return { rgb(0.16, 0.09, 0.05), rgb(0.07, 0.04, 0.02), rgb(0.98, 0.72, 0.32), rgb(0.96, 0.68, 0.28),
            rgb(0.95, 0.82, 0.52), 0.11, 0.52 };
    case FocusMood::moonlight:
        return { rgb(0.04, 0.06, 0.16), rgb(0.02, 0.03, 0.10), rgb(0.62, 0.78, 0.98), rgb(0.52, 0.68, 0.96),
            rgb(0.78, 0.86, 0.98), 0.10, 0.46 };
    case FocusMood::forest:
        return { rgb(0.05, 0.12, 0.08), rgb(0.03, 0.07, 0.05), rgb(0.72, 0.88, 0.52), rgb(0.52, 0.78, 0.58),
            rgb(0.82, 0.94, 0.62), 0.10, 0.44 };
    case FocusMood::mist:
        return { rgb(0.11, 0.11, 0.12), rgb(0.06, 0.06, 0.07), rgb(0.92, 0.92, 0.94), rgb(0.86, 0.88, 0.92),
            rgb(0.88, 0.90, 0.92), 0.12, 0.34 };
    case FocusMood::lavender:
        return { rgb(0.12, 0.07, 0.18), rgb(0.06, 0.04, 0.10), rgb(0.82, 0.62, 0.92), rgb(0.74, 0.56, 0.90),
            rgb(0.92, 0.78, 0.96), 0.10, 0.44 };
    case FocusMood::zen:
        return { rgb(0.14, 0.12, 0.10), rgb(0.08, 0.07, 0.06), rgb(0.94, 0.86, 0.68), rgb(0.88, 0.78, 0.58),
            rgb(0.92, 0.86, 0.72), 0.11, 0.38 };
    }
    // A value outside the declared moods falls back to the sunrise palette.
    return tokens(FocusMood::sunrise);
}

QColor blendColor(const QColor& base, const QColor& toward, double amount)
{
    // Other colour specs (HSV, extended range) are brought to plain sRGB first.
    const QColor from = base.toRgb();
    const QColor to = toward.toRgb();
    // The amount is clamped, and the result is always opaque whatever alpha either input had.
    // Example: black blended toward white at 0.26 gives grey 0.26.
    const double t = std::clamp(amount, 0.0, 1.0);
    const auto mixComponent = [t](double a, double b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(mixComponent(from.redF(), to.redF()), mixComponent(from.greenF(), to.greenF()),
        mixComponent(from.blueF(), to.blueF()), 1.0f);
}

FocusMoodTokens resolvedTokens(
    FocusMood mood, const std::optional<QColor>& accentOverride, const std::optional<QColor>& environmentAccent)
{
    FocusMoodTokens result = tokens(mood);
    // An explicit override beats the environment's accent; without either, the tokens stay
    // untinted.
    const std::optional<QColor> accent = accentOverride ? accentOverride : environmentAccent;
    if (!accent)
        return result;
    // Only glow and line are tinted; backgrounds are untouched. Example: sunrise glow red 0.98
    // toward an accent with red 0 gives 0.98 − 0.98 × 0.273 ≈ 0.712.
    result.glow = blendColor(result.glow, *accent, 0.273);
    result.line = blendColor(result.line, *accent, 0.26);
    return result;
}

const char* debugName(FocusMood mood)
{
    switch (mood) {
    case FocusMood::sunrise:
        return "sunrise";
    case FocusMood::moonlight:
        return "moonlight";
    case FocusMood::forest:
        return "forest";
    case FocusMood::mist:
        return "mist";
    case FocusMood::lavender:
        return "lavender";
    case FocusMood::zen:
        return "zen";
    }
    // A value outside the declared moods is reported as "sunrise", matching the tokens() fallback.
    return "sunrise";
}
