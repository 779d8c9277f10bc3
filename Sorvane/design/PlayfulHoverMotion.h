#pragma once

#include "design/SymbolCatalog.h"
#include "model/MessagePersonality.h"
#include "model/SensitivityPreset.h"

// The size and weight a symbol is drawn at, as a font would give them.
struct SymbolFont {
    double pointSize { 13 };
    SymbolWeight weight { SymbolWeight::regular };

    bool operator==(const SymbolFont&) const = default;
};

// Which animation family a hover icon uses.
class PlayfulHoverMotion {
public:
    enum class Kind { personality, sensitivity, breathe, inferred };

    static constexpr PlayfulHoverMotion personality(MessagePersonality personality)
    {
        return PlayfulHoverMotion(Kind::personality, personality, SensitivityPreset::gentle);
    }
    static constexpr PlayfulHoverMotion sensitivity(SensitivityPreset preset)
    {
        return PlayfulHoverMotion(Kind::sensitivity, MessagePersonality::coach, preset);
    }
    static constexpr PlayfulHoverMotion breathe() { return PlayfulHoverMotion(Kind::breathe); }
    // The default for an arbitrary symbol; it moves exactly as breathe.
    static constexpr PlayfulHoverMotion inferred() { return PlayfulHoverMotion(Kind::inferred); }

    constexpr Kind kind() const { return m_kind; }
    // Meaningful only for the matching kind.
    constexpr MessagePersonality personalityValue() const { return m_personality; }
    constexpr SensitivityPreset presetValue() const { return m_preset; }

    constexpr bool operator==(const PlayfulHoverMotion& other) const
    {
        if (m_kind != other.m_kind)
            return false;
        if (m_kind == Kind::personality)
            return m_personality == other.m_personality;
        if (m_kind == Kind::sensitivity)
            return m_preset == other.m_preset;
        return true;
    }

private:
    constexpr explicit PlayfulHoverMotion(Kind kind, MessagePersonality personality = MessagePersonality::coach,
        SensitivityPreset preset = SensitivityPreset::gentle)
        : m_kind(kind)
        , m_personality(personality)
        , m_preset(preset)
    {
    }

    Kind m_kind { Kind::inferred };
    MessagePersonality m_personality { MessagePersonality::coach };
    SensitivityPreset m_preset { SensitivityPreset::gentle };
};

// How strong a hover animation is, weakest first.
enum class PlayfulHoverIntensity { whisper, gentle, normal };

// The generic hover animation: grow to peak and back, or rock to degrees and back, each way taking
// halfCycle seconds with ease-in-out, for as long as the pointer rests.
struct PlayfulHoverAnimationSpec {
    enum class Kind { breathe, sway };

    Kind kind { Kind::breathe };
    double target { 1.0 }; // peak scale for breathe, degrees for sway
    double halfCycle { 1.0 }; // seconds

    static constexpr PlayfulHoverAnimationSpec breathe(double peak, double halfCycle)
    {
        return { Kind::breathe, peak, halfCycle };
    }
    static constexpr PlayfulHoverAnimationSpec sway(double degrees, double halfCycle)
    {
        return { Kind::sway, degrees, halfCycle };
    }

    constexpr bool operator==(const PlayfulHoverAnimationSpec&) const = default;
};

// Which child a hover icon shows: the generic animator with a spec, or a character icon.
struct HoverIconChoice {
    enum class Kind { generic, personality, sensitivity };

    Kind kind { Kind::generic };
    PlayfulHoverAnimationSpec spec {}; // for generic
    MessagePersonality personality { MessagePersonality::coach }; // for personality
    SensitivityPreset preset { SensitivityPreset::gentle }; // for sensitivity

    constexpr bool operator==(const HoverIconChoice&) const = default;
};

// Only normal intensity gives personality and sensitivity controls their own characters; every
// weaker intensity shows the given symbol with the generic animation.
HoverIconChoice chooseHoverIcon(PlayfulHoverMotion motion, PlayfulHoverIntensity intensity);

// The generic animator's restart bookkeeping. Every appearance and every change of the active flag
// starts over from rest under a new generation, so a half-finished loop never carries on; leaving
// snaps back to rest at once.
class HoverRestartState {
public:
    // Appear: restart with the current flag.
    void appear(bool isActive, double now) { restart(isActive, now); }
    // A change of the flag (the same value again is no change).
    void setActive(bool isActive, double now);

    bool isActive() const { return m_isActive; }
    int generation() const { return m_generation; }
    // When the running loop began; meaningful while active.
    double loopStart() const { return m_loopStart; }

private:
    void restart(bool isActive, double now);

    bool m_isActive { false };
    int m_generation { 0 };
    double m_loopStart { 0 };
};
