/*
 * Tests the mood backdrop in two ways. The renderer is fed hand-built frames, and its images are
 * compared with a golden file, with an uncached render, or with a fresh renderer's output. A
 * SorvaneBackground widget inside a window is also driven by a ManualAnimationTime, and its
 * ambient values are read as time moves. stillFrame builds the frames and compare measures how far
 * two images differ. AnimatedScene sets the window's clock, Reduce Motion and ambient flags before
 * the backdrop is created.
 */
#include "ManualAnimationTime.h"
#include "design/Environment.h"
#include "design/Palette.h"
#include "design/SorvaneBackground.h"
#include "design/SorvaneBackgroundRenderer.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Uses the mood's tokens with the given accent as the override and no environment accent; every
// motion field keeps Frame's default.
SorvaneBackgroundRenderer::Frame stillFrame(FocusMood mood, std::optional<QColor> accent, QSizeF size)
{
    SorvaneBackgroundRenderer::Frame frame;
    frame.mood = mood;
    frame.tokens = resolvedTokens(mood, accent, std::nullopt);
    frame.size = size;
    return frame;
}

struct ImageDifference {
    int maximum { 0 };
    double mean { 0 };
};

// Converts both images to ARGB32 so any two formats compare channel by channel, then keeps the
// largest channel difference and the mean over all four channels of every pixel; only a's size is
// walked, so b must be at least as large.
ImageDifference compare(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    ImageDifference difference;
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int d[]
                = { std::abs(qRed(p[column]) - qRed(q[column])), std::abs(qGreen(p[column]) - qGreen(q[column])),
                      std::abs(qBlue(p[column]) - qBlue(q[column])), std::abs(qAlpha(p[column]) - qAlpha(q[column])) };
            for (int channel : d) {
                difference.maximum = std::max(difference.maximum, channel);
                total += channel;
            }
        }
    }
    // For a 620 × 480 image the divisor is 4 × 297,600 = 1,190,400 channel values.
    difference.mean = total / (4.0 * x.width() * x.height());
    return difference;
}

// A backdrop inside a window that switches ambient motion on, on a clock the test moves.
struct AnimatedScene {
    // Declared before the window, so it is destroyed after it: the window and the backdrop it owns
    // never outlive the clock they read.
    ManualAnimationTime clock { 500.0 };
    QWidget window;
    SorvaneBackground* background { nullptr };

    explicit AnimatedScene(bool animated, bool ambient = true)
    {
        Environment::setTimeSource(&window, &clock);
        // Reduce Motion is forced off so that only the test itself turns it on.
        Environment::setReduceMotionOverride(&window, false);
        Environment::setAmbientAnimationsEnabled(&window, ambient);
        background = new SorvaneBackground(FocusMood::forest, animated, std::nullopt, &window);
        background->resize(320, 240);
        window.resize(320, 240);
    }
};

}

TEST(SorvaneBackgroundTest, StillSunriseWithAmberMatchesTheGoldenImage)
{
    const QImage image
        = SorvaneBackgroundRenderer::render(stillFrame(FocusMood::sunrise, Palette::fatigued(), QSizeF(620, 480)), 1.0);
    ASSERT_EQ(image.size(), QSize(620, 480));
    // SORVANE_DESIGN_GOLDEN_DIR is a string literal joined to the file name at compile time.
    const QString goldenPath = QStringLiteral(SORVANE_DESIGN_GOLDEN_DIR "/sunrise-amber-620x480.png");
    const QImage golden(goldenPath);
    // With no golden file, the current render is saved in the working folder and the test fails,
    // so that file can be copied in as the golden.
    if (golden.isNull()) {
        image.save(QStringLiteral("sunrise-amber-620x480.png"));
        FAIL() << "no golden image at " << goldenPath.toStdString()
               << "; wrote the current rendering to the build folder";
    }
    ASSERT_EQ(golden.size(), image.size());
    // Small differences come from antialiasing and rounding in other Qt builds.
    const ImageDifference difference = compare(image, golden);
    // Allows at most 6 levels on any one channel and a mean under a quarter level.
    EXPECT_LE(difference.maximum, 6);
    EXPECT_LT(difference.mean, 0.25);
}

TEST(SorvaneBackgroundTest, CachedPaintMatchesTheLayerByLayerPaint)
{
    SorvaneBackgroundRenderer::Frame frame = stillFrame(FocusMood::zen, std::nullopt, QSizeF(300, 200));
    // Turns the motion layer on with mid-range values, so glow, waves and rings all take part in
    // the comparison.
    frame.showsMotionLayer = true;
    frame.glowPulse = 0.4;
    frame.wavePhase = 0.3;
    frame.ringExpansion = 0.7;
    SorvaneBackgroundRenderer renderer;
    // The second pass comes from the caches.
    for (int pass = 0; pass < 2; ++pass) {
        // 600 × 400 at ratio 2 is the frame's 300 × 200 in logical units, the same as
        // renderUncached at 2.0.
        QImage cached(600, 400, QImage::Format_ARGB32_Premultiplied);
        cached.setDevicePixelRatio(2);
        cached.fill(Qt::transparent);
        {
            QPainter painter(&cached);
            renderer.paint(painter, frame);
        }
        // The cached path places pre-blurred rings and scales a pre-rendered glow: a few levels of
        // rounding at most.
        const ImageDifference difference = compare(cached, SorvaneBackgroundRenderer::renderUncached(frame, 2.0));
        EXPECT_LE(difference.maximum, 6) << "pass " << pass;
        EXPECT_LT(difference.mean, 0.5) << "pass " << pass;
    }
}

// A frame at rest is composed on the still layer itself; frames after it, moving or at rest, must
// come out as a fresh renderer draws them.
TEST(SorvaneBackgroundTest, FramesAtRestAndMovingFollowEachOther)
{
    SorvaneBackgroundRenderer::Frame rest = stillFrame(FocusMood::forest, std::nullopt, QSizeF(200, 150));
    // The moving frame copies rest and changes only its motion fields, so the two differ in motion
    // alone.
    SorvaneBackgroundRenderer::Frame moving = rest;
    moving.showsMotionLayer = true;
    moving.wavePhase = 0.6;
    moving.glowPulse = 0.3;
    moving.ringExpansion = 0.9;
    SorvaneBackgroundRenderer::Frame otherMood = stillFrame(FocusMood::mist, std::nullopt, QSizeF(200, 150));
    SorvaneBackgroundRenderer renderer;
    int step = 0;
    // The order runs rest to moving, moving back to rest, rest twice in a row, a mood change and a
    // return to forest, all on one renderer.
    for (const auto& frame : { rest, moving, rest, rest, moving, otherMood, moving }) {
        SCOPED_TRACE(step++);
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            renderer.paint(painter, frame);
        }
        // Unlike the cached-paint test, this one demands exact equality with a fresh render.
        EXPECT_EQ(image, SorvaneBackgroundRenderer::render(frame, 2.0));
    }
}

TEST(SorvaneBackgroundTest, GrainOpacityFollowsTheAppearance)
{
    const FocusMoodTokens mist = tokens(FocusMood::mist);
    // Dark keeps mist's noise opacity of 0.12; light gives 0.09, three quarters of it.
    EXPECT_DOUBLE_EQ(SorvaneBackgroundRenderer::grainOpacity(mist, ColorScheme::dark), 0.12);
    EXPECT_NEAR(SorvaneBackgroundRenderer::grainOpacity(mist, ColorScheme::light), 0.09, 1e-12);
    const SorvaneBackgroundMotion motion { tokens(FocusMood::sunrise), QSizeF(10, 10), 0.0, ColorScheme::light };
    EXPECT_NEAR(motion.peakOpacity(), 0.88 * 0.72 * 0.22 * 0.52, 1e-12);
}

TEST(SorvaneBackgroundTest, AStillBackgroundNeverMoves)
{
    AnimatedScene scene(false);
    scene.window.show();
    // The ambient phase still runs once the window is shown, even though the backdrop is not
    // animated; only the frame's motion values stay at zero.
    EXPECT_TRUE(scene.background->isAmbientPhaseActive());
    scene.clock.advance(5);
    const auto frame = scene.background->currentFrame();
    EXPECT_FALSE(frame.showsMotionLayer);
    EXPECT_EQ(frame.wavePhase, 0.0);
    EXPECT_EQ(frame.ringExpansion, 0.0);
    EXPECT_EQ(frame.glowPulse, 0.0);
}

TEST(SorvaneBackgroundTest, AnAnimatedBackgroundSwingsAndStopsAtOnce)
{
    AnimatedScene scene(true);
    // The phase starts only once the window is shown.
    EXPECT_FALSE(scene.background->isAmbientPhaseActive());
    scene.window.show();
    ASSERT_TRUE(scene.background->isAmbientPhaseActive());
    EXPECT_TRUE(scene.background->showsMotionLayer());
    EXPECT_EQ(scene.background->ambientPhase(), 0.0);

    // Each value peaks at the end of its own swing and is back at 0 after two.
    scene.clock.advance(7);
    // The glow swings over 7 s: full at 7, back to 0 at 14.
    EXPECT_NEAR(scene.background->glowPulse(), 1.0, 1e-9);
    scene.clock.advance(7);
    EXPECT_NEAR(scene.background->glowPulse(), 0.0, 1e-9);
    // The ring's swing is 16 s, so at 14 s it is 14/16 of the way through its first eased swing.
    EXPECT_NEAR(scene.background->ringPulse(), Easing::easeInOut.valueAt(14.0 / 16.0), 1e-9);
    scene.clock.advance(6);
    // At 20 s both the ambient phase and the waves reach 1.0.
    EXPECT_NEAR(scene.background->ambientPhase(), 1.0, 1e-9);
    EXPECT_NEAR(scene.background->wavePhase(), 1.0, 1e-9);

    // Reduce Motion: everything back to 0 at once; off again: the waves start over from 0.
    Environment::setReduceMotionOverride(&scene.window, true);
    EXPECT_FALSE(scene.background->isAmbientPhaseActive());
    EXPECT_EQ(scene.background->ambientPhase(), 0.0);
    EXPECT_EQ(scene.background->ringExpansion(), 0.0);
    // Reduce Motion zeroes the values, but the motion layer stays on.
    EXPECT_TRUE(scene.background->showsMotionLayer());
    // The 3 s spent under Reduce Motion don't count: once it is off the phase restarts at 0, and
    // 10 s later it is 0.5, half of its 20 s run.
    scene.clock.advance(3);
    Environment::setReduceMotionOverride(&scene.window, false);
    EXPECT_TRUE(scene.background->isAmbientPhaseActive());
    EXPECT_EQ(scene.background->ambientPhase(), 0.0);
    scene.clock.advance(10);
    EXPECT_NEAR(scene.background->ambientPhase(), 0.5, 1e-9);

    // Hiding the window stops the phase and sets it back to 0.
    scene.window.hide();
    EXPECT_EQ(scene.background->ambientPhase(), 0.0);
}

TEST(SorvaneBackgroundTest, PreviewHostDriftsWavesOnly)
{
    AnimatedScene scene(true);
    // In preview mode, set before showing, only the waves move: 10 s gives half the wave run,
    // while glow, rings and the motion layer stay off.
    scene.background->setRunningForPreviews(true);
    scene.window.show();
    scene.clock.advance(10);
    EXPECT_NEAR(scene.background->wavePhase(), 0.5, 1e-9);
    EXPECT_FALSE(scene.background->showsMotionLayer());
    EXPECT_EQ(scene.background->ringExpansion(), 0.0);
    EXPECT_EQ(scene.background->glowPulse(), 0.0);
}

TEST(SorvaneBackgroundTest, WithoutAmbientMotionAnAnimatedBackgroundIsStill)
{
    // With ambient motion off for the window, nothing starts, even though the backdrop is
    // animated.
    AnimatedScene scene(true, false);
    scene.window.show();
    scene.clock.advance(10);
    EXPECT_FALSE(scene.background->isAmbientPhaseActive());
    EXPECT_FALSE(scene.background->showsMotionLayer());
    EXPECT_EQ(scene.background->wavePhase(), 0.0);
}

TEST(SorvaneBackgroundTest, OverrideWinsOverTheEnvironmentAccent)
{
    QWidget window;
    // The blue accent comes from the window's environment, not from the backdrop.
    Environment::setAccentBlend(&window, QColor(Qt::blue));
    SorvaneBackground plain(FocusMood::mist, false, std::nullopt, &window);
    // With no override, the environment accent goes in as resolvedTokens' third argument; with red
    // as the override, blue is not used at all.
    EXPECT_EQ(plain.resolvedTokens(), resolvedTokens(FocusMood::mist, std::nullopt, QColor(Qt::blue)));
    SorvaneBackground accented(FocusMood::mist, false, QColor(Qt::red), &window);
    EXPECT_EQ(accented.resolvedTokens(), resolvedTokens(FocusMood::mist, QColor(Qt::red), std::nullopt));
}
