/*
 * Maps each trigger level to its accent colour from the palette, its badge label and its backdrop
 * mood, and builds prompt fonts from the application font. The fallbacks after each switch are
 * reached only by a value outside the enum.
 */
#include "recovery/PromptStyle.h"

#include "design/Palette.h"

#include <QApplication>

const QColor& PromptStyle::accent(RecoveryTriggerLevel level)
{
    switch (level) {
    case RecoveryTriggerLevel::light:
        return Palette::focused();
    case RecoveryTriggerLevel::recommended:
        return Palette::fresh();
    case RecoveryTriggerLevel::highPriority:
        return Palette::fatigued();
    case RecoveryTriggerLevel::immersive:
        return Palette::overloaded();
    }
    return Palette::focused();
}

QString PromptStyle::label(RecoveryTriggerLevel level)
{
    switch (level) {
    case RecoveryTriggerLevel::light:
        return QStringLiteral("Gentle reminder");
    case RecoveryTriggerLevel::recommended:
        return QStringLiteral("Recommended break");
    case RecoveryTriggerLevel::highPriority:
        return QStringLiteral("Time for recovery");
    case RecoveryTriggerLevel::immersive:
        return QStringLiteral("Time for a longer pause");
    }
    return {};
}

FocusMood PromptStyle::backdropMood(RecoveryTriggerLevel level)
{
    switch (level) {
    case RecoveryTriggerLevel::light:
        return FocusMood::moonlight;
    case RecoveryTriggerLevel::recommended:
        return FocusMood::forest;
    case RecoveryTriggerLevel::highPriority:
    // The two highest levels share the sunrise backdrop.
    case RecoveryTriggerLevel::immersive:
        return FocusMood::sunrise;
    }
    return FocusMood::sunrise;
}

QFont PromptStyle::font(double pointSize, QFont::Weight weight, double letterTracking)
{
    QFont font = QApplication::font();
    // Sizes are set in pixels and rounded, so 11.5 becomes 12.
    font.setPixelSize(qRound(pointSize));
    font.setWeight(weight);
    // Zero tracking leaves the font's own spacing untouched. Any other value widens the spacing
    // between letters by that many pixels, such as the badge's 1.2.
    if (letterTracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterTracking);
    return font;
}
