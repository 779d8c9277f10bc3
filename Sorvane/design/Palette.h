#pragma once

#include "design/DomainEnums.h"

#include <QColor>

// The colours of the application's dark, translucent look, in sRGB. Light content always sits on a
// dark backdrop, so none of them follows the desktop's light or dark theme.
namespace Palette {

const QColor& textPrimary(); // white 0.94
const QColor& textSecondary(); // white 0.58
const QColor& textTertiary(); // white 0.40
const QColor& glassFill(); // white 0.05
const QColor& glassFillRaised(); // white 0.09
const QColor& hairline(); // white 0.08
const QColor& hairlineBright(); // white 0.13
const QColor& chromeShade(); // black 0.30
const QColor& accent(); // lime
const QColor& accentGlow(); // accent 0.18

const QColor& fresh();
const QColor& focused();
const QColor& fatigued();
const QColor& overloaded();

const QColor& walk();
const QColor& run();
const QColor& stretch();
const QColor& hydration();
const QColor& eyes();
const QColor& breathe();

const QColor& color(CognitiveLoadLevel level);
const QColor& color(RecoveryType type);

}

// The two stops of the dark backdrop gradient drawn from the top-left to the bottom-right corner.
QColor backdropTopColor(CognitiveLoadLevel level);
QColor backdropBottomColor(CognitiveLoadLevel level);
QColor backdropTopColor(RecoveryType type);
QColor backdropBottomColor(RecoveryType type);

// The colour with its opacity multiplied by opacity.
QColor withOpacity(const QColor& color, double opacity);

// Component-wise blend in sRGB, t = 0 gives a, 1 gives b.
QColor mix(const QColor& a, const QColor& b, double t);
