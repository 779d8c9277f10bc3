#pragma once

#include <QColor>
#include <array>
#include <optional>

// The six palettes of the mood backdrop, in their declared order.
enum class FocusMood { sunrise, moonlight, forest, mist, lavender, zen };

inline constexpr std::array<FocusMood, 6> allFocusMoods {
    FocusMood::sunrise,
    FocusMood::moonlight,
    FocusMood::forest,
    FocusMood::mist,
    FocusMood::lavender,
    FocusMood::zen,
};

// The fixed colours of one mood. They do not follow the light or dark appearance.
struct FocusMoodTokens {
    QColor backgroundTop;
    QColor backgroundBottom;
    QColor glow;
    // Carried with the tokens for callers; no layer of the backdrop paints with it.
    QColor accent;
    QColor line;
    double noiseOpacity { 0 };
    double glowStrength { 0 };

    bool operator==(const FocusMoodTokens&) const = default;
};

FocusMoodTokens tokens(FocusMood mood);

// The colour amount of the way from base to toward, per sRGB component, always opaque. The amount
// is clamped to 0...1.
QColor blendColor(const QColor& base, const QColor& toward, double amount);

// The tokens a backdrop paints with: the caller's accent override wins over the environment's
// accent; with either, the glow moves 27.3 % and the wave lines 26 % toward it.
FocusMoodTokens resolvedTokens(
    FocusMood mood, const std::optional<QColor>& accentOverride, const std::optional<QColor>& environmentAccent);

// A stable lower-case name for file names and logs (the moods carry no display text).
const char* debugName(FocusMood mood);
