/*
 * Names the alert sounds for display and turns a stored sound name into a sound, trying current
 * raw codes first, then a fixed table of older names, then clearBell.
 */
#include "model/CriticalAlertSound.h"

#include "model/L10n.h"

QString displayName(CriticalAlertSound sound)
{
    switch (sound) {
    case CriticalAlertSound::clearBell:
        return L10n::text("critical_alert_sound.clear_bell", "Clear Bell");
    case CriticalAlertSound::triTone:
        return L10n::text("critical_alert_sound.tri_tone", "Tri-Tone");
    case CriticalAlertSound::uiBeep:
        return L10n::text("critical_alert_sound.ui_beep", "UI Beep");
    case CriticalAlertSound::achievement:
        return L10n::text("critical_alert_sound.achievement", "Achievement");
    case CriticalAlertSound::softMelody:
        return L10n::text("critical_alert_sound.soft_melody", "Soft Melody");
    }
    return {};
}

CriticalAlertSound criticalAlertSoundFromStoredRawValue(QAnyStringView stored)
{
    if (const std::optional<CriticalAlertSound> current = fromRawValue<CriticalAlertSound>(stored))
        return *current;

    // Names that earlier versions wrote into settings rows.
    struct LegacyName {
        const char* stored;
        CriticalAlertSound sound;
    };
    // static constexpr, so the table is built at compile time and shared across calls.
    static constexpr LegacyName legacyNames[] = {
        { "brightBell", CriticalAlertSound::clearBell },
        { "aeroceTriTone", CriticalAlertSound::triTone },
        { "sineBeep", CriticalAlertSound::uiBeep },
        { "gameMenuAchievement", CriticalAlertSound::achievement },
        { "softAppMelody", CriticalAlertSound::softMelody },
    };
    // Linear scan over five entries where the first exact match wins; for example "sineBeep"
    // yields uiBeep.
    for (const LegacyName& legacy : legacyNames) {
        if (QAnyStringView::equal(stored, QLatin1String(legacy.stored)))
            return legacy.sound;
    }
    // Any unmatched name, such as a misspelled or differently cased one, reads as clearBell.
    return CriticalAlertSound::clearBell;
}
