#include "design/CharacterHoverIcon.h"
#include "design/PlayfulHoverMotion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using Kind = HoverIconChoice::Kind;

HoverIconChoice generic(PlayfulHoverAnimationSpec spec)
{
    return { Kind::generic, spec };
}

const PlayfulHoverAnimationSpec breathe = PlayfulHoverAnimationSpec::breathe(1.08, 1.25);
const PlayfulHoverAnimationSpec sway = PlayfulHoverAnimationSpec::sway(5.0, 1.4);

}

TEST(PlayfulHoverIconTest, ChooserTable)
{
    HoverIconChoice coach { Kind::personality };
    coach.personality = MessagePersonality::coach;
    HoverIconChoice stoic { Kind::personality };
    stoic.personality = MessagePersonality::stoic;
    HoverIconChoice strict { Kind::sensitivity };
    strict.preset = SensitivityPreset::strict;

    struct Case {
        PlayfulHoverMotion motion;
        PlayfulHoverIntensity intensity;
        HoverIconChoice expected;
    };
    using I = PlayfulHoverIntensity;
    const Case cases[] = {
        { PlayfulHoverMotion::breathe(), I::normal, generic(breathe) },
        { PlayfulHoverMotion::inferred(), I::normal, generic(breathe) },
        { PlayfulHoverMotion::personality(MessagePersonality::coach), I::normal, coach },
        { PlayfulHoverMotion::personality(MessagePersonality::stoic), I::normal, stoic },
        { PlayfulHoverMotion::sensitivity(SensitivityPreset::strict), I::normal, strict },
        // Below normal the character is not shown: the given symbol moves generically.
        { PlayfulHoverMotion::personality(MessagePersonality::coach), I::gentle, generic(breathe) },
        { PlayfulHoverMotion::sensitivity(SensitivityPreset::strict), I::gentle, generic(breathe) },
        { PlayfulHoverMotion::breathe(), I::gentle, generic(breathe) },
        { PlayfulHoverMotion::inferred(), I::gentle, generic(breathe) },
        { PlayfulHoverMotion::personality(MessagePersonality::friend_), I::whisper, generic(sway) },
        { PlayfulHoverMotion::breathe(), I::whisper, generic(sway) },
        { PlayfulHoverMotion::inferred(), I::whisper, generic(sway) },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chooseHoverIcon(cases[i].motion, cases[i].intensity), cases[i].expected);
    }
    EXPECT_EQ(PlayfulHoverMotion::personality(MessagePersonality::coach),
        PlayfulHoverMotion::personality(MessagePersonality::coach));
    EXPECT_FALSE(PlayfulHoverMotion::personality(MessagePersonality::coach)
        == PlayfulHoverMotion::personality(MessagePersonality::stoic));
    EXPECT_FALSE(PlayfulHoverMotion::breathe() == PlayfulHoverMotion::inferred());
}

TEST(PlayfulHoverIconTest, RestartRules)
{
    HoverRestartState state;
    // Created while already hovered: starts on appear.
    state.appear(true, 10.0);
    EXPECT_TRUE(state.isActive());
    EXPECT_EQ(state.generation(), 1);
    EXPECT_EQ(state.loopStart(), 10.0);

    // Leaving snaps back under a new identity; coming back starts a fresh loop from rest.
    state.setActive(false, 10.3);
    EXPECT_FALSE(state.isActive());
    EXPECT_EQ(state.generation(), 2);
    state.setActive(true, 10.4);
    EXPECT_EQ(state.generation(), 3);
    EXPECT_EQ(state.loopStart(), 10.4);

    // The same value again is no change.
    state.setActive(true, 11.0);
    EXPECT_EQ(state.generation(), 3);
    EXPECT_EQ(state.loopStart(), 10.4);

    // Every appearance restarts, even when nothing changed.
    state.appear(true, 12.0);
    EXPECT_EQ(state.generation(), 4);
    EXPECT_EQ(state.loopStart(), 12.0);
}

TEST(CharacterHoverIconTest, SymbolsAndAnimations)
{
    using Spec = CharacterHoverIconSpec;
    struct Case {
        Spec spec;
        const char* symbol;
        Spec::Kind kind;
        double target;
        double duration;
        bool autoreverses;
    };
    const Case cases[] = {
        { characterHoverIcon(MessagePersonality::coach), "sun.horizon.fill", Spec::Kind::rising, 0, 0, true },
        { characterHoverIcon(MessagePersonality::scientist), "atom", Spec::Kind::rotation, 360, 5.0, false },
        { characterHoverIcon(MessagePersonality::friend_), "heart.fill", Spec::Kind::beat, 0, 1.35, false },
        { characterHoverIcon(MessagePersonality::stoic), "leaf.fill", Spec::Kind::rotation, 8, 1.3, true },
        { characterHoverIcon(SensitivityPreset::gentle), "leaf", Spec::Kind::rotation, 9, 1.4, true },
        { characterHoverIcon(SensitivityPreset::balanced), "scale.3d", Spec::Kind::rotation, 11, 0.95, true },
        { characterHoverIcon(SensitivityPreset::strict), "bolt.shield", Spec::Kind::beat, 0, 1.1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_STREQ(c.spec.symbolName, c.symbol);
        EXPECT_EQ(c.spec.kind, c.kind);
        EXPECT_EQ(c.spec.targetDegrees, c.target);
        EXPECT_EQ(c.spec.duration, c.duration);
        EXPECT_EQ(c.spec.autoreverses, c.autoreverses);
    }
    EXPECT_EQ(characterHoverIcon(MessagePersonality::scientist).curve, CharacterHoverIconSpec::Curve::linear);
    EXPECT_EQ(characterHoverIcon(SensitivityPreset::balanced).curve, CharacterHoverIconSpec::Curve::easeInOut);
}

TEST(CharacterHoverIconTest, BeatCurve)
{
    struct Case {
        const HoverBeat& beat;
        double x;
        double scale;
    };
    const HoverBeat& heart = HoverBeat::heart;
    const HoverBeat& shield = HoverBeat::shield;
    const Case cases[] = {
        { heart, 0.0, 1.0 },
        { heart, 0.035, 1.065 },
        { heart, 0.07, 1.13 },
        { heart, 0.105, 1.065 },
        { heart, 0.14, 1.0 },
        { heart, 0.22, 1.19 },
        { heart, 0.27, 1.095 },
        { heart, 0.32, 1.0 },
        { heart, 0.9, 1.0 },
        { shield, 0.06, 1.16 },
        { shield, 0.19, 1.22 },
        { shield, 0.28, 1.0 },
        { shield, 0.5, 1.0 },
    };
    // Evaluated at a date of the same size as today's (whole periods after 7.5e8 s) so that the
    // remainder is taken as the icons take it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const double t = std::floor(7.5e8 / c.beat.period) * c.beat.period + c.x * c.beat.period;
        EXPECT_NEAR(c.beat.scale(t), c.scale, 1e-5);
        EXPECT_NEAR(c.beat.scale(c.x * c.beat.period), c.scale, 1e-9);
    }
    // A date before the reference date gives a negative remainder: at rest.
    EXPECT_EQ(heart.scale(-0.1), 1.0);
}

TEST(CharacterHoverIconTest, CoachArrowOffset)
{
    EXPECT_DOUBLE_EQ(coachArrowOffset(123.4, false), -0.2);
    EXPECT_DOUBLE_EQ(coachArrowOffset(0.0, true), -0.2 - 2.8);
    // A quarter of the 2.6 s period: the top of the bob.
    const double quarter = std::numbers::pi / 2 / 2.41660973353061;
    EXPECT_NEAR(coachArrowOffset(quarter, true), -5.8, 1e-12);
    EXPECT_NEAR(coachArrowOffset(3 * quarter, true), -0.2, 1e-12);
    EXPECT_NEAR(2 * std::numbers::pi / 2.41660973353061, 2.6, 1e-12);
}
