#pragma once

#include "model/MessagePersonality.h"
#include "model/SensitivityPreset.h"

// A double swell and rest, like a heartbeat: up by A1 over [0, a1), back over [a1, a2), up by A2
// over [a2, a3), back over [a3, a4), then still until the period ends.
struct HoverBeat {
    double period { 1 }; // seconds
    double a1 { 0 }, a2 { 0 }, a3 { 0 }, a4 { 0 }; // fractions of the period
    double amplitude1 { 0 }, amplitude2 { 0 };

    // The scale at t seconds since the reference date.
    double scale(double t) const;

    static const HoverBeat heart; // the friend's heart
    static const HoverBeat shield; // the strict shield
};

// The character animation of one personality or sensitivity control.
struct CharacterHoverIconSpec {
    enum class Kind {
        rotation, // an endless rotation toward target degrees, restarted on every hover change
        rising, // the coach: a small arrow bobbing above the symbol
        beat, // a heartbeat scale (see HoverBeat)
    };
    enum class Curve { linear, easeInOut };

    Kind kind { Kind::rotation };
    const char* symbolName { "" };
    double targetDegrees { 0 };
    Curve curve { Curve::easeInOut };
    double duration { 0 }; // seconds per leg
    bool autoreverses { true };
    HoverBeat beat {};
};

CharacterHoverIconSpec characterHoverIcon(MessagePersonality personality);
CharacterHoverIconSpec characterHoverIcon(SensitivityPreset preset);

// The coach's arrow: drawn 5 points bold above the centre of its sun, moved vertically by this many
// points at t seconds since the reference date (0.2 above the centre at rest, rising to 5.8 with a
// 2.6 s period while active).
double coachArrowOffset(double t, bool isActive);
inline constexpr const char* coachArrowSymbol = "arrow.up";
inline constexpr double coachArrowPointSize = 5;
inline constexpr double coachArrowRise = 5.6; // points, from the bottom of the bob to its top
