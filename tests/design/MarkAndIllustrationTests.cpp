/*
 * Checks the hero mark and the Lottie-style illustration views against fixed numbers. Geometry
 * helpers are called directly as static functions. Animated values are read after moving a
 * ManualAnimationTime that Environment attaches to the parent window. Drawn output is checked by
 * grabbing the widget into an image. Each animated test builds the clock first, then the window,
 * and sets the time source on the window before creating the view that reads it.
 */
#include "ManualAnimationTime.h"
#include "design/Environment.h"
#include "design/HeroMarkGraphic.h"
#include "design/LottieView.h"

#include <QAccessible>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

TEST(HeroMarkGraphicTest, DotSitsInTheMiddleOfTheGapAtEverySize)
{
    for (double f : { 16.0, 64.0, 240.0 }) {
        SCOPED_TRACE(f);
        const QPointF dot = HeroMarkGraphic::dotOffset(f);
        // For f = 64 the dot lies 0.37 × 64 = 23.68 away from the centre.
        EXPECT_NEAR(std::hypot(dot.x(), dot.y()), 0.37 * f, 1e-9);
        // The gap runs from 286.2° to 345.6° (screen angles, clockwise from three o'clock).
        EXPECT_NEAR(std::atan2(dot.y(), dot.x()) * 180 / std::numbers::pi, -44.1, 1e-6);
    }
}

TEST(HeroMarkGraphicTest, LineWidthsHaveFloors)
{
    // Both 40 and 20 give exactly 1.0 while 80 gives 2.0, so the flat floor applies by 40 at the
    // latest; the neon floor of 2.0 already holds at 21.7.
    EXPECT_EQ(HeroMarkGraphic::flatLineWidth(40), 1.0);
    EXPECT_EQ(HeroMarkGraphic::flatLineWidth(20), 1.0);
    EXPECT_NEAR(HeroMarkGraphic::flatLineWidth(80), 2.0, 1e-12);
    EXPECT_EQ(HeroMarkGraphic::neonBaseWidth(21.7), 2.0);
    EXPECT_NEAR(HeroMarkGraphic::neonBaseWidth(100), 9.2, 1e-12);
}

TEST(HeroMarkGraphicTest, PulseSwingsFourSecondsEachWayAndStopsAtRest)
{
    // The clock starts at 50 s; the mark is parented to the window, which owns and deletes it.
    ManualAnimationTime clock(50.0);
    QWidget window;
    Environment::setTimeSource(&window, &clock);
    auto* mark = new HeroMarkGraphic(120, true, HeroMarkStyle::neonTube, &window);
    EXPECT_EQ(mark->pulse(), 0.0);
    // Four seconds in, the first swing ends at full pulse.
    clock.advance(4.0);
    EXPECT_NEAR(mark->pulse(), 1.0, 1e-12);
    // Two more seconds is halfway back down the second swing, so the pulse is 1 minus the eased
    // middle value.
    clock.advance(2.0);
    EXPECT_NEAR(mark->pulse(), 1.0 - Easing::easeInOut.valueAt(0.5), 1e-12);
    // Turning pulsing off drops the value to rest at once, without finishing the swing.
    mark->setPulsing(false);
    EXPECT_EQ(mark->pulse(), 0.0);

    NeonTubeMarkGraphic neon(60, false);
    EXPECT_EQ(neon.style(), HeroMarkStyle::neonTube);
}

TEST(HeroMarkGraphicTest, PulseFramesSpreadOutWhereTheMarkBarelyMoves)
{
    // A loop starting at 10 s with the pulse's half cycle as each leg; the progress change over
    // one full-rate frame at its middle is the largest step any frame may take.
    const RepeatingAnimation loop { 10.0, HeroMarkGraphic::pulseHalfCycle, Easing::easeInOut, true };
    const double frame = 1.0 / HeroMarkGraphic::pulseFramesPerSecond;
    const double middle = loop.start + loop.duration / 2;
    const double fastest = std::abs(loop.progress(middle + frame / 2) - loop.progress(middle - frame / 2));
    // In the middle of a swing the mark moves fastest: frames come at the full rate there.
    EXPECT_NEAR(HeroMarkGraphic::nextFrameDelay(loop, middle - frame / 2), frame, 1e-9);

    // Two whole cycles from a start off the grid, across both turns.
    const double end = loop.start + 4 * loop.duration;
    int frames = 0;
    // Starting 0.013 s past the loop's start keeps samples off the frame grid, and the run covers
    // both turns where the ease flattens out.
    for (double t = loop.start + 0.013; t < end; ++frames) {
        const double delay = HeroMarkGraphic::nextFrameDelay(loop, t);
        ASSERT_GE(delay, frame - 1e-9);
        ASSERT_LE(delay, HeroMarkGraphic::longestFrameInterval + 1e-9);
        // Each delay must stay between one frame and the longest interval and move progress no
        // more than a full-rate frame does at mid-swing.
        EXPECT_LE(std::abs(loop.progress(t + delay) - loop.progress(t)), fastest + 1e-9) << "at " << t;
        t += delay;
    }
    // Spreading frames out near the turns must save more than a quarter of the frames the full
    // rate would draw over the same span.
    EXPECT_LT(frames, int(0.75 * HeroMarkGraphic::pulseFramesPerSecond * 4 * loop.duration));
}

TEST(HeroMarkGraphicTest, BothStylesDrawTheRingAroundACentreLeftDark)
{
    for (HeroMarkStyle style : { HeroMarkStyle::flat, HeroMarkStyle::neonTube }) {
        HeroMarkGraphic mark(100, false, style);
        mark.resize(mark.sizeHint());
        const QImage image = mark.grab().toImage();
        const QPoint c(image.width() / 2, image.height() / 2);
        // On the ring's left edge there is lime; at the centre, no more than a faint glow.
        const QColor ring = image.pixelColor(c.x() - 37, c.y());
        EXPECT_GT(ring.greenF(), 0.5f);
        EXPECT_LT(image.pixelColor(c).greenF(), ring.greenF());
    }
}

TEST(LottieViewTest, BreathingRingFollowsItsCallerUnlessReduceMotion)
{
    ManualAnimationTime clock(10.0);
    QWidget window;
    Environment::setTimeSource(&window, &clock);
    Environment::setReduceMotionOverride(&window, false);
    auto* ring = new LottieView(LottieView::Style::breathing(1.0, 4.0), &window);
    window.show();
    ring->setStyle(LottieView::Style::breathing(1.3, 4.0));
    clock.advance(2.0);
    // Halfway through the 4 s the scale is halfway from 1.0 to 1.3: 1.0 + 0.3 × 0.5 = 1.15.
    EXPECT_NEAR(ring->ringScale(), 1.15, 1e-9);
    clock.advance(2.0);
    EXPECT_NEAR(ring->ringScale(), 1.3, 1e-9);
    // Without ambient motion the ring still follows; the flag plays no part in this style.
    EXPECT_FALSE(ring->isAnimating());

    // Under Reduce Motion the ring snaps to 1.0, and later style changes leave it there.
    Environment::setReduceMotionOverride(&window, true);
    EXPECT_EQ(ring->ringScale(), 1.0);
    ring->setStyle(LottieView::Style::breathing(0.8, 4.0));
    EXPECT_EQ(ring->ringScale(), 1.0);
}

TEST(LottieViewTest, CloudsDriftOnlyWhereAmbientMotionRuns)
{
    ManualAnimationTime clock(10.0);
    QWidget window;
    Environment::setTimeSource(&window, &clock);
    Environment::setReduceMotionOverride(&window, false);
    auto* clouds = new LottieView(LottieView::Style::clouds(), &window);
    window.show();
    // Ambient motion has not been switched on for this window, so time passes and the clouds stay
    // at 0.
    clock.advance(2.5);
    EXPECT_FALSE(clouds->isAnimating());
    EXPECT_EQ(clouds->cloudOffset(), 0.0);

    Environment::setAmbientAnimationsEnabled(&window, true);
    EXPECT_TRUE(clouds->isAnimating());
    clock.advance(5.0);
    // The clock is at 12.5 s when ambient motion starts; 5 s later the offset peaks at 12, and 2.5
    // s into the way back it is halfway, at 6.
    EXPECT_NEAR(clouds->cloudOffset(), 12.0, 1e-9);
    clock.advance(2.5);
    EXPECT_NEAR(clouds->cloudOffset(), 6.0, 1e-9);

    // Reduce Motion: back to rest at once.
    Environment::setReduceMotionOverride(&window, true);
    EXPECT_FALSE(clouds->isAnimating());
    EXPECT_EQ(clouds->cloudOffset(), 0.0);
}

TEST(LottieViewTest, HiddenFromAccessibility)
{
    LottieView clouds(LottieView::Style::clouds());
    clouds.show();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&clouds);
    ASSERT_NE(accessible, nullptr);
    // Assistive tools must see the view as invisible.
    EXPECT_TRUE(accessible->state().invisible);
}
