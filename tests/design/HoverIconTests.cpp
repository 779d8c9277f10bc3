/*
 * Checks the hover-icon layer at two levels: the pure rules (which icon chooseHoverIcon picks for
 * a motion and intensity, how HoverRestartState counts restarts, the character specs, beat curves
 * and the coach arrow bob) and the widgets built on them. The widget tests place a
 * PlayfulHoverIcon in a HoverRig window whose clock is a ManualAnimationTime and whose Reduce
 * Motion is forced off, so each test steps time exactly and reads scale, rotation and generation
 * straight back. The last test drives InteractiveHoverScope with synthetic enter and leave events
 * and follows its hoveringChanged signal into the icon.
 */
#include "ManualAnimationTime.h"
#include "design/CharacterHoverIcon.h"
#include "design/CharacterHoverIconView.h"
#include "design/Environment.h"
#include "design/GenericHoverIcon.h"
#include "design/InteractiveHoverScope.h"
#include "design/PlayfulHoverIcon.h"
#include "design/PlayfulHoverMotion.h"

#include <QCoreApplication>
#include <QEnterEvent>

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using Kind = HoverIconChoice::Kind;

// Builds the expected result for cases where the plain symbol moves with the given spec.
HoverIconChoice generic(PlayfulHoverAnimationSpec spec)
{
    return { Kind::generic, spec };
}

// The widget tests below show the breathe spec peaking at scale 1.08 after 1.25 s of hover, and
// the sway spec reaching 5 degrees after 1.4 s.
const PlayfulHoverAnimationSpec breathe = PlayfulHoverAnimationSpec::breathe(1.08, 1.25);
const PlayfulHoverAnimationSpec sway = PlayfulHoverAnimationSpec::sway(5.0, 1.4);

}

TEST(PlayfulHoverIconTest, ChooserTable)
{
    // Character choices are built by setting the field that matches their kind after construction.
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
    // The table fixes the rule: at normal intensity personality and sensitivity motions pick their
    // character, breathe and inferred give generic breathe; at gentle everything is generic
    // breathe; at whisper everything is generic sway.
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
        // Tags any failure with the case index so a bad row can be found in the table.
        SCOPED_TRACE(i);
        EXPECT_EQ(chooseHoverIcon(cases[i].motion, cases[i].intensity), cases[i].expected);
    }
    // These checks show that PlayfulHoverMotion equality compares the personality carried, not
    // only the kind.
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
    // Each real change of state bumps the generation: leaving makes 2, re-entering makes 3 and
    // moves the loop start to 10.4.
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
    // Coach rises with zero target and duration, rotations carry their angle and period, and beats
    // carry only a period; stoic and the sensitivity rotations autoreverse.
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
        // symbolName is a C string, so STREQ compares its contents rather than the pointer.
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
    // The heart beats twice per period, 1.13 at 7 % and a larger 1.19 at 22 %, then rests from 32
    // %; the shield peaks at 19 % and rests from 28 %.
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
        // t is a whole number of periods near 7.5e8 s plus x periods; taking the remainder at that
        // size loses precision, so the tolerance there is 1e-5 against 1e-9 for the small-time
        // check.
        const double t = std::floor(7.5e8 / c.beat.period) * c.beat.period + c.x * c.beat.period;
        EXPECT_NEAR(c.beat.scale(t), c.scale, 1e-5);
        EXPECT_NEAR(c.beat.scale(c.x * c.beat.period), c.scale, 1e-9);
    }
    // A date before the reference date gives a negative remainder: at rest.
    EXPECT_EQ(heart.scale(-0.1), 1.0);
}

TEST(CharacterHoverIconTest, CoachArrowOffset)
{
    // Not hovering gives the constant rest offset at any time.
    EXPECT_DOUBLE_EQ(coachArrowOffset(123.4, false), -0.2);
    // Hovering follows -3.0 - 2.8 sin(ωt) with ω = 2.41660973353061 rad/s: t = 0 gives -3.0, a
    // quarter period gives -5.8 and three quarters gives -0.2.
    EXPECT_DOUBLE_EQ(coachArrowOffset(0.0, true), -0.2 - 2.8);
    // A quarter of the 2.6 s period: the top of the bob.
    const double quarter = std::numbers::pi / 2 / 2.41660973353061;
    EXPECT_NEAR(coachArrowOffset(quarter, true), -5.8, 1e-12);
    EXPECT_NEAR(coachArrowOffset(3 * quarter, true), -0.2, 1e-12);
    // Confirms that ω is 2π divided by the 2.6 s period.
    EXPECT_NEAR(2 * std::numbers::pi / 2.41660973353061, 2.6, 1e-12);
}

namespace {

// A hover icon inside a window whose Reduce Motion and clock the test controls.
struct HoverRig {
    // The date of 7.5e8 s after the reference date keeps remainders at the size they have for real
    // dates, as in the beat test.
    ManualAnimationTime clock { 100.0, Date::fromReference(7.5e8) };
    QWidget window;

    // Settings are made on the window, and every icon the rig makes is its child.
    HoverRig()
    {
        Environment::setTimeSource(&window, &clock);
        Environment::setReduceMotionOverride(&window, false);
        window.resize(80, 80);
    }

    // Showing the window after each creation puts the new child on screen; an icon created already
    // hovered starts its loop then, as the whisper test expects.
    PlayfulHoverIcon* icon(PlayfulHoverMotion motion, PlayfulHoverIntensity intensity, bool hovering = false,
        std::optional<double> frameWidth = std::nullopt)
    {
        auto* icon = new PlayfulHoverIcon(
            QStringLiteral("sparkles"), hovering, motion, intensity, SymbolFont { 15 }, Qt::white, frameWidth, &window);
        window.show();
        return icon;
    }
};

}

TEST(PlayfulHoverIconWidgetTest, GenericIconBreathesWhileHoveredAndSnapsBack)
{
    HoverRig rig;
    PlayfulHoverIcon* icon = rig.icon(PlayfulHoverMotion::inferred(), PlayfulHoverIntensity::normal);
    GenericHoverIcon* generic = icon->genericIcon();
    ASSERT_NE(generic, nullptr);
    // Appearing has already bumped the generation, so later checks count from this value.
    const int appeared = generic->generation();
    EXPECT_EQ(generic->scale(), 1.0);

    icon->setHovering(true);
    EXPECT_EQ(generic->generation(), appeared + 1);
    // 1.25 s into the hover the breath is at its 1.08 peak.
    rig.clock.advance(1.25);
    EXPECT_NEAR(generic->scale(), 1.08, 1e-9);
    rig.clock.advance(0.6);
    // Leaving mid-exhale snaps scale straight back to 1.0 and bumps the generation again.
    icon->setHovering(false);
    EXPECT_EQ(generic->scale(), 1.0);
    EXPECT_EQ(generic->generation(), appeared + 2);
    // Back in: the loop starts from rest again.
    icon->setHovering(true);
    EXPECT_EQ(generic->scale(), 1.0);
    // 0.625 s is half of the 1.25 s rise, so scale is 1 plus 0.08 times the eased value at 0.5.
    rig.clock.advance(0.625);
    EXPECT_NEAR(generic->scale(), 1.0 + 0.08 * Easing::easeInOut.valueAt(0.5), 1e-9);
}

TEST(PlayfulHoverIconWidgetTest, WhisperSwaysAndAnIconCreatedWhileHoveredStartsOnAppear)
{
    HoverRig rig;
    // Coach at whisper is shown as the given sparkles symbol swaying, not as the coach character.
    PlayfulHoverIcon* icon
        = rig.icon(PlayfulHoverMotion::personality(MessagePersonality::coach), PlayfulHoverIntensity::whisper, true);
    GenericHoverIcon* generic = icon->genericIcon();
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->systemName(), QStringLiteral("sparkles"));
    EXPECT_TRUE(generic->isActive());
    rig.clock.advance(1.4);
    EXPECT_NEAR(generic->rotation(), 5.0, 1e-9);
    EXPECT_EQ(generic->scale(), 1.0);
}

TEST(PlayfulHoverIconWidgetTest, ReduceMotionKeepsEveryIconStill)
{
    HoverRig rig;
    PlayfulHoverIcon* icon = rig.icon(PlayfulHoverMotion::breathe(), PlayfulHoverIntensity::gentle, true);
    rig.clock.advance(0.5);
    EXPECT_GT(icon->genericIcon()->scale(), 1.0);
    // Turning Reduce Motion on later stops the icon while it stays hovered, resets its scale and
    // holds it there as time moves.
    Environment::setReduceMotionOverride(&rig.window, true);
    EXPECT_FALSE(icon->isActive());
    EXPECT_TRUE(icon->isHovering());
    EXPECT_EQ(icon->genericIcon()->scale(), 1.0);
    rig.clock.advance(0.5);
    EXPECT_EQ(icon->genericIcon()->scale(), 1.0);
}

TEST(PlayfulHoverIconWidgetTest, CharacterIconsAtNormalIntensity)
{
    HoverRig rig;
    PlayfulHoverIcon* scientist = rig.icon(
        PlayfulHoverMotion::personality(MessagePersonality::scientist), PlayfulHoverIntensity::normal, false, 22.0);
    ASSERT_NE(scientist->characterIcon(), nullptr);
    EXPECT_EQ(scientist->genericIcon(), nullptr);
    EXPECT_STREQ(scientist->characterIcon()->spec().symbolName, "atom");
    EXPECT_EQ(scientist->sizeHint(), QSize(22, 22));

    scientist->setHovering(true);
    rig.clock.advance(2.5);
    // The atom turns linearly through 360 degrees every 5 s, so 2.5 s gives 180 and 5 s wraps back
    // to 0.
    EXPECT_NEAR(scientist->characterIcon()->rotation(), 180.0, 1e-9);
    rig.clock.advance(2.5);
    EXPECT_NEAR(scientist->characterIcon()->rotation(), 0.0, 1e-9);
    scientist->setHovering(false);
    EXPECT_EQ(scientist->characterIcon()->rotation(), 0.0);

    PlayfulHoverIcon* coach
        = rig.icon(PlayfulHoverMotion::personality(MessagePersonality::coach), PlayfulHoverIntensity::normal);
    // A coach icon that is not hovered sits at the -0.2 rest offset that coachArrowOffset gives.
    EXPECT_DOUBLE_EQ(coach->characterIcon()->arrowOffset(), -0.2);

    PlayfulHoverIcon* strict
        = rig.icon(PlayfulHoverMotion::sensitivity(SensitivityPreset::strict), PlayfulHoverIntensity::normal);
    EXPECT_STREQ(strict->characterIcon()->spec().symbolName, "bolt.shield");
    strict->setHovering(true);
    // grab() renders the widget and so runs its paint; the expected scale is the shield beat
    // sampled at the clock's current date.
    strict->characterIcon()->grab();
    EXPECT_EQ(strict->characterIcon()->scale(), HoverBeat::shield.scale(rig.clock.date().secondsSinceReferenceDate));
}

TEST(InteractiveHoverScopeTest, EnterAndLeaveDriveTheFlag)
{
    InteractiveHoverScope scope;
    auto* icon = new PlayfulHoverIcon(QStringLiteral("leaf"), false, PlayfulHoverMotion::breathe(),
        PlayfulHoverIntensity::normal, SymbolFont { 13 }, Qt::white);
    scope.setContent(icon);
    // This connection forwards the scope's hover to the icon; the one below records every
    // emission.
    QObject::connect(&scope, &InteractiveHoverScope::hoveringChanged, icon, &PlayfulHoverIcon::setHovering);
    scope.show();
    std::vector<bool> changes;
    QObject::connect(&scope, &InteractiveHoverScope::hoveringChanged, [&](bool h) { changes.push_back(h); });

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&scope, &enter);
    EXPECT_TRUE(scope.isHovering());
    EXPECT_TRUE(icon->isHovering());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&scope, &leave);
    EXPECT_FALSE(icon->isHovering());
    // Exactly one signal per change: true on enter, false on leave.
    EXPECT_EQ(changes, (std::vector<bool> { true, false }));
}
