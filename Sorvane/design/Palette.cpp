/*
 * Defines the application's colours as function-local statics built on first use, and maps the
 * load-level and recovery-type enums to their colours and to two-stop backdrop gradients. It also
 * provides helpers that scale a colour's alpha or blend two colours component by component. All
 * components are given as sRGB floats.
 */
#include "design/Palette.h"

#include <algorithm>
#include <array>

namespace {

QColor rgb(double r, double g, double b)
{
    // Opaque colour from float components in 0–1.
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

QColor white(double opacity)
{
    return QColor::fromRgbF(1.0F, 1.0F, 1.0F, static_cast<float>(opacity));
}

struct Stops {
    QColor top;
    QColor bottom;
};

// Rows follow the order of levelIndex; adding a level means adding a row in the same position.
const Stops& levelBackdrop(CognitiveLoadLevel level)
{
    static const std::array<Stops, cognitiveLoadLevelCount> stops {
        Stops { rgb(0.06, 0.16, 0.15), rgb(0.05, 0.10, 0.11) },
        Stops { rgb(0.07, 0.09, 0.21), rgb(0.05, 0.06, 0.15) },
        Stops { rgb(0.19, 0.13, 0.05), rgb(0.13, 0.09, 0.04) },
        Stops { rgb(0.18, 0.12, 0.06), rgb(0.13, 0.09, 0.04) },
    };
    // The index is clamped, so an index outside the table gives the first or last row instead of
    // reading past the array.
    return stops[static_cast<size_t>(std::clamp(levelIndex(level), 0, cognitiveLoadLevelCount - 1))];
}

const Stops& typeBackdrop(RecoveryType type)
{
    static const std::array<Stops, recoveryTypeCount> stops {
        Stops { rgb(0.06, 0.19, 0.16), rgb(0.04, 0.11, 0.10) },
        Stops { rgb(0.20, 0.08, 0.07), rgb(0.14, 0.05, 0.05) },
        Stops { rgb(0.14, 0.09, 0.24), rgb(0.09, 0.06, 0.16) },
        Stops { rgb(0.06, 0.12, 0.26), rgb(0.04, 0.08, 0.18) },
        Stops { rgb(0.22, 0.16, 0.05), rgb(0.16, 0.11, 0.04) },
        Stops { rgb(0.07, 0.09, 0.26), rgb(0.05, 0.06, 0.18) },
    };
    // Same clamping as levelBackdrop, over the recovery-type rows in typeIndex order.
    return stops[static_cast<size_t>(std::clamp(typeIndex(type), 0, recoveryTypeCount - 1))];
}

}

// Each accessor returns a reference to its own static, built once on the first call and valid for
// the rest of the program, so callers may keep the reference.
#define SORVANE_COLOR(name, value)                                                                                     \
    const QColor& Palette::name()                                                                                      \
    {                                                                                                                  \
        static const QColor color = value;                                                                             \
        return color;                                                                                                  \
    }

SORVANE_COLOR(textPrimary, white(0.94))
SORVANE_COLOR(textSecondary, white(0.58))
SORVANE_COLOR(textTertiary, white(0.40))
SORVANE_COLOR(glassFill, white(0.05))
SORVANE_COLOR(glassFillRaised, white(0.09))
SORVANE_COLOR(hairline, white(0.08))
SORVANE_COLOR(hairlineBright, white(0.13))
SORVANE_COLOR(chromeShade, QColor::fromRgbF(0.0F, 0.0F, 0.0F, 0.30F))
SORVANE_COLOR(accent, rgb(0.917, 1.0, 0.0))
SORVANE_COLOR(accentGlow, withOpacity(rgb(0.917, 1.0, 0.0), 0.18))
SORVANE_COLOR(fresh, rgb(0.30, 0.85, 0.76))
SORVANE_COLOR(focused, rgb(0.47, 0.63, 0.98))
SORVANE_COLOR(fatigued, rgb(0.98, 0.70, 0.33))
SORVANE_COLOR(overloaded, rgb(0.95, 0.65, 0.35))
SORVANE_COLOR(walk, rgb(0.28, 0.80, 0.66))
SORVANE_COLOR(run, rgb(0.98, 0.45, 0.38))
SORVANE_COLOR(stretch, rgb(0.70, 0.52, 0.95))
SORVANE_COLOR(hydration, rgb(0.38, 0.64, 0.98))
SORVANE_COLOR(eyes, rgb(0.98, 0.80, 0.38))
SORVANE_COLOR(breathe, rgb(0.45, 0.52, 0.96))

#undef SORVANE_COLOR

const QColor& Palette::color(CognitiveLoadLevel level)
{
    switch (level) {
    case CognitiveLoadLevel::fresh:
        return fresh();
    case CognitiveLoadLevel::focused:
        return focused();
    case CognitiveLoadLevel::fatigued:
        return fatigued();
    case CognitiveLoadLevel::overloaded:
        return overloaded();
    }
    // Reached only for a value outside the listed enumerators.
    return focused();
}

const QColor& Palette::color(RecoveryType type)
{
    switch (type) {
    case RecoveryType::walk:
        return walk();
    case RecoveryType::run:
        return run();
    case RecoveryType::stretch:
        return stretch();
    case RecoveryType::hydration:
        return hydration();
    case RecoveryType::eyes:
        return eyes();
    case RecoveryType::breathe:
        return breathe();
    }
    // Reached only for a value outside the listed enumerators.
    return breathe();
}

QColor backdropTopColor(CognitiveLoadLevel level)
{
    return levelBackdrop(level).top;
}

QColor backdropBottomColor(CognitiveLoadLevel level)
{
    return levelBackdrop(level).bottom;
}

QColor backdropTopColor(RecoveryType type)
{
    return typeBackdrop(type).top;
}

QColor backdropBottomColor(RecoveryType type)
{
    return typeBackdrop(type).bottom;
}

QColor withOpacity(const QColor& color, double opacity)
{
    QColor result = color;
    // The existing alpha is multiplied, not replaced, then clamped to 0–1: alpha 0.5 with opacity
    // 3 gives 1.0, and a negative opacity gives 0.
    result.setAlphaF(static_cast<float>(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return result;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    // Converted to RGB first, so colours specified in another colour model still give meaningful
    // red, green and blue components.
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    // t is used as given; t = 0.25 between black and white gives a grey of 0.25, with alpha
    // blended the same way.
    auto lerp = [t](float p, float q) { return static_cast<float>(p + (q - p) * t); };
    return QColor::fromRgbF(lerp(x.redF(), y.redF()), lerp(x.greenF(), y.greenF()), lerp(x.blueF(), y.blueF()),
        lerp(x.alphaF(), y.alphaF()));
}
