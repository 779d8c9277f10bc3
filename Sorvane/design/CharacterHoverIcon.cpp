/*
 * Maps each message personality and sensitivity preset to the hover animation its icon plays. It
 * also computes the time-driven values two of those animations need: the heartbeat scale of a
 * HoverBeat and the coach arrow's vertical offset. Both take seconds since the reference date, so
 * any view passing the same date gets the same phase.
 */
#include "design/CharacterHoverIcon.h"

#include <cmath>

const HoverBeat HoverBeat::heart { 1.35, 0.07, 0.14, 0.22, 0.32, 0.13, 0.19 };
const HoverBeat HoverBeat::shield { 1.1, 0.06, 0.12, 0.19, 0.28, 0.16, 0.22 };

double HoverBeat::scale(double t) const
{
    // fmod keeps the sign of t, so dates before the reference date fall outside every segment and rest.
    const double x = std::fmod(t, period) / period;
    // With the heart, t = 0.04725 s gives x = 0.035, half of a1, so the first swell returns 1 +
    // 0.13 × 0.5 = 1.065. From x = 0.32 to the period's end it returns 1.
    if (0 <= x && x < a1)
        return 1 + amplitude1 * x / a1;
    if (a1 <= x && x < a2)
        return (1 + amplitude1) - amplitude1 * (x - a1) / (a2 - a1);
    if (a2 <= x && x < a3)
        return 1 + amplitude2 * (x - a2) / (a3 - a2);
    if (a3 <= x && x < a4)
        return (1 + amplitude2) - amplitude2 * (x - a3) / (a4 - a3);
    return 1;
}

CharacterHoverIconSpec characterHoverIcon(MessagePersonality personality)
{
    using Spec = CharacterHoverIconSpec;
    switch (personality) {
    case MessagePersonality::coach:
        return Spec { Spec::Kind::rising, "sun.horizon.fill" };
    case MessagePersonality::scientist:
        return Spec { Spec::Kind::rotation, "atom", 360, Spec::Curve::linear, 5.0, false };
    case MessagePersonality::friend_:
        return Spec { Spec::Kind::beat, "heart.fill", 0, Spec::Curve::linear, HoverBeat::heart.period, false,
            HoverBeat::heart };
    case MessagePersonality::stoic:
        return Spec { Spec::Kind::rotation, "leaf.fill", 8, Spec::Curve::easeInOut, 1.3, true };
    }
    // A value outside the listed cases falls back to the coach's spec.
    return characterHoverIcon(MessagePersonality::coach);
}

CharacterHoverIconSpec characterHoverIcon(SensitivityPreset preset)
{
    using Spec = CharacterHoverIconSpec;
    switch (preset) {
    case SensitivityPreset::gentle:
        return Spec { Spec::Kind::rotation, "leaf", 9, Spec::Curve::easeInOut, 1.4, true };
    case SensitivityPreset::balanced:
        return Spec { Spec::Kind::rotation, "scale.3d", 11, Spec::Curve::easeInOut, 0.95, true };
    case SensitivityPreset::strict:
        return Spec { Spec::Kind::beat, "bolt.shield", 0, Spec::Curve::linear, HoverBeat::shield.period, false,
            HoverBeat::shield };
    }
    return characterHoverIcon(SensitivityPreset::gentle);
}

double coachArrowOffset(double t, bool isActive)
{
    // Negative offsets move the arrow up: inactive it sits at −0.2, and while active the sine bobs
    // it between −0.2 and −5.8.
    const double bob = isActive ? (std::sin(2.41660973353061 * t) + 1) * 0.5 * coachArrowRise : 0.0;
    return -0.2 - bob;
}
