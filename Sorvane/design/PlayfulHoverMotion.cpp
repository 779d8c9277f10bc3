/*
 * Maps a motion and an intensity to the child a hover icon shows, and keeps the generic animator's
 * restart bookkeeping. Weaker intensities go straight to a generic spec; only normal intensity
 * looks at the motion kind.
 */
#include "design/PlayfulHoverMotion.h"

namespace {

// Breathe grows to 108 % over 1.25 s each way; sway rocks 5 degrees over 1.4 s each way.
constexpr PlayfulHoverAnimationSpec breatheSpec = PlayfulHoverAnimationSpec::breathe(1.08, 1.25);
constexpr PlayfulHoverAnimationSpec swaySpec = PlayfulHoverAnimationSpec::sway(5.0, 1.4);

HoverIconChoice generic(PlayfulHoverAnimationSpec spec)
{
    return HoverIconChoice { HoverIconChoice::Kind::generic, spec };
}

}

HoverIconChoice chooseHoverIcon(PlayfulHoverMotion motion, PlayfulHoverIntensity intensity)
{
    // Whisper always sways and gentle always breathes, whatever the motion kind.
    switch (intensity) {
    case PlayfulHoverIntensity::whisper:
        return generic(swaySpec);
    case PlayfulHoverIntensity::gentle:
        return generic(breatheSpec);
    case PlayfulHoverIntensity::normal:
        break;
    }
    switch (motion.kind()) {
    case PlayfulHoverMotion::Kind::personality: {
        HoverIconChoice choice { HoverIconChoice::Kind::personality };
        choice.personality = motion.personalityValue();
        return choice;
    }
    case PlayfulHoverMotion::Kind::sensitivity: {
        HoverIconChoice choice { HoverIconChoice::Kind::sensitivity };
        choice.preset = motion.presetValue();
        return choice;
    }
    case PlayfulHoverMotion::Kind::breathe:
    case PlayfulHoverMotion::Kind::inferred:
        break;
    }
    // Breathe and inferred both end here with the same breathe spec.
    return generic(breatheSpec);
}

void HoverRestartState::setActive(bool isActive, double now)
{
    if (isActive == m_isActive)
        return;
    restart(isActive, now);
}

void HoverRestartState::restart(bool isActive, double now)
{
    // The generation rises even when appear repeats the current flag, so a loop from before is
    // always stale.
    ++m_generation;
    m_isActive = isActive;
    m_loopStart = now;
}
