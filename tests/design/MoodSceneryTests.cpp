/*
 * Unit tests for the mood scenery geometry: sampled wave lines, hill bands, per-mood motifs and
 * ring frames, checked against values worked out by hand, mostly on a 620 × 480 canvas. The wave
 * and band tests call static helpers directly and compare their results with the sine formulas the
 * expected values spell out. The landscape and motif tests build one object per mood and count or
 * measure what it returns. The local vertices helper reduces a path to the points it passes
 * through, so band outlines can be checked point by point.
 */
#include "design/AmbientWaveLayer.h"
#include "design/FocusAmbientLandscape.h"
#include "design/FocusAmbientRings.h"
#include "design/FocusMoodMotif.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Shared canvas for most cases; the expected values below are written as ratios of 620 and 480.
const QSizeF canvas(620, 480);

// The vertices a path passes through (curve control points excluded).
std::vector<QPointF> vertices(const QPainterPath& path)
{
    std::vector<QPointF> result;
    // Curve elements and their data elements are both skipped, so a curve's end point is dropped
    // too; the band checks below rely on bandPath producing only move and line elements.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.type == QPainterPath::MoveToElement || element.type == QPainterPath::LineToElement)
            result.emplace_back(element.x, element.y);
    }
    return result;
}

}

TEST(AmbientWaveLayerTest, PointsOverhangBothEdgesAndDriftMovesTheLine)
{
    // Ratios of the canvas: baseline 0.7 × 480 = 336, amplitude 0.01 × 480 = 4.8, wavelength 0.8 ×
    // 620 = 496.
    WaveLineSpec spec;
    spec.baseYRatio = 0.7;
    spec.amplitudeRatio = 0.01;
    spec.wavelengthRatio = 0.8;
    spec.phaseSeed = 1.0;
    spec.drift = 0.5;

    const std::vector<QPointF> still = AmbientWaveLayer::wavePoints(spec, canvas, 0.0);
    // Fifteen samples from −0.04 W to 1.04 W overhang each edge by 24.8 points, with a step of
    // 1.08 × 620 / 14 ≈ 47.8.
    ASSERT_EQ(still.size(), 15u);
    EXPECT_DOUBLE_EQ(still.front().x(), -0.04 * 620);
    EXPECT_NEAR(still.back().x(), 1.04 * 620, 1e-9);
    // Phase 0: the first point sits at the seed phase.
    const double amp = 0.01 * 480;
    // First sample's angle is x / wavelength × 2π + seed: −24.8 / 496 × 2π + 1 ≈ 0.686.
    const double a0 = -0.04 * 620 / (0.8 * 620) * 2 * std::numbers::pi + 1.0;
    // Expected y is the baseline plus the main sine plus a second sine at half the angle shifted
    // by 0.25, scaled to 22 % of the amplitude.
    EXPECT_DOUBLE_EQ(still.front().y(), std::sin(a0) * amp + 0.7 * 480 + std::sin(0.5 * a0 + 0.25) * amp * 0.22);

    // Phase 1 with drift 0.5 is half a wavelength on: the main swing changes sign.
    const std::vector<QPointF> moved = AmbientWaveLayer::wavePoints(spec, canvas, 1.0);
    // Drift 0.5 at phase 1 adds π to every angle; the half-angle term only gains π/2, so only the
    // main swing flips sign.
    const double a1 = a0 + std::numbers::pi;
    EXPECT_NEAR(moved.front().y(), std::sin(a1) * amp + 0.7 * 480 + std::sin(0.5 * a1 + 0.25) * amp * 0.22, 1e-9);
    EXPECT_NEAR(std::sin(a1), -std::sin(a0), 1e-12);
}

TEST(AmbientWaveLayerTest, ShortWavelengthsUseTheFloorAndThePathEndsOnTheLastPoint)
{
    WaveLineSpec shortWave;
    shortWave.wavelengthRatio = 0.2;
    shortWave.amplitudeRatio = 0.01;
    WaveLineSpec floorWave = shortWave;
    floorWave.wavelengthRatio = 0.45;
    // A ratio of 0.2 is expected to give exactly the points of 0.45, so 0.45 acts as the smallest
    // wavelength ratio wavePoints uses.
    const auto a = AmbientWaveLayer::wavePoints(shortWave, canvas, 0.3);
    const auto b = AmbientWaveLayer::wavePoints(floorWave, canvas, 0.3);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]);

    // The path must start at the first sample's x and end exactly on the last sample, not on a
    // midpoint between samples.
    const QPainterPath path = AmbientWaveLayer::wavePath(floorWave, canvas, 0.3);
    EXPECT_EQ(path.elementAt(0).x, a.front().x());
    EXPECT_EQ(path.currentPosition(), a.back());
    // Move, then fourteen curves to midpoints and one to the last point, two elements per quad.
    EXPECT_EQ(path.elementCount(), 1 + 15 * 3);
}

TEST(FocusAmbientLandscapeTest, BandsPerMoodAndMistIsSofter)
{
    for (FocusMood mood : allFocusMoods) {
        SCOPED_TRACE(debugName(mood));
        const FocusAmbientLandscape landscape { mood, tokens(mood), canvas };
        // Mist builds two bands and every other mood three; mist also gets the larger blur, 2.5
        // against 0.8.
        EXPECT_EQ(landscape.layers().size(), mood == FocusMood::mist ? 2u : 3u);
        EXPECT_EQ(FocusAmbientLandscape::blurRadius(mood), mood == FocusMood::mist ? 2.5 : 0.8);
    }
    const FocusMoodTokens sunrise = tokens(FocusMood::sunrise);
    const auto layers = FocusAmbientLandscape { FocusMood::sunrise, sunrise, canvas }.layers();
    // The sunrise back band sits at 0.48 of the height, and the middle band carries phase 1.1.
    EXPECT_EQ(layers[0].baseYRatio, 0.48);
    EXPECT_EQ(layers[1].phase, 1.1);
    // Haze: 35 % of the way from the bottom colour to the top, at 0.24.
    EXPECT_NEAR(layers[0].color.redF(), 0.07 + (0.16 - 0.07) * 0.35, 1e-4);
    EXPECT_NEAR(layers[0].color.alphaF(), 0.24, 1e-4);
    // The front band is drawn at 0.46 opacity in the bottom background colour; rgb() compares the
    // colour without its alpha.
    EXPECT_NEAR(layers[2].color.alphaF(), 0.46, 1e-4);
    EXPECT_EQ(layers[2].color.rgb(), sunrise.backgroundBottom.rgb());
}

TEST(FocusAmbientLandscapeTest, BandsEndOnTheCurveAtTheRightEdge)
{
    // Base at half the height, amplitude 0.04 of it (4 points on a height of 100), phase 0.7, as
    // the hillY check at the end assumes.
    const LandscapeLayer layer { 0.5, 0.04, 0.7, Qt::white };
    struct Case {
        QSizeF size;
        size_t curvePoints; // samples every 8 points, plus the right edge when the grid misses it
    };
    // At 620 wide, samples at 0, 8, …, 616 give 78 points, and the edge at 620 makes 79; at 616
    // the last sample already lands on the edge.
    const Case cases[] = {
        { QSizeF(620, 480), 79 }, // 0 ... 616, then 620
        { QSizeF(616, 480), 78 }, // the grid lands on the edge
        { QSizeF(5, 100), 2 }, // narrower than one step
        { QSizeF(0, 100), 1 }, // only x = 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        const std::vector<QPointF> points = vertices(FocusAmbientLandscape::bandPath(layer, c.size));
        const double w = c.size.width();
        const double h = c.size.height();
        // Start, left edge, the curve, bottom right (closing adds a line back unless already there).
        ASSERT_GE(points.size(), 2 + c.curvePoints + 1);
        EXPECT_EQ(points[0], QPointF(0, h));
        EXPECT_EQ(points[1], QPointF(0, 0.5 * h));
        // The curve starts at index 2, after the start and left-edge points, so its last point
        // sits at index 1 + curvePoints.
        const QPointF lastOnCurve = points[1 + c.curvePoints];
        EXPECT_EQ(lastOnCurve.x(), w);
        EXPECT_DOUBLE_EQ(lastOnCurve.y(), FocusAmbientLandscape::hillY(layer, c.size, w));
        // Straight after the curve, the outline drops to the bottom-right corner.
        EXPECT_EQ(points[2 + c.curvePoints], QPointF(w, h));
    }
    // The curve formula: t = x / max(1, W) × π.
    EXPECT_DOUBLE_EQ(
        FocusAmbientLandscape::hillY(layer, QSizeF(0, 100), 0), 50 - (std::sin(0.7) * 4 + std::sin(0.98) * 4 * 0.45));
}

TEST(FocusMoodMotifTest, MotifsPerMood)
{
    struct Case {
        FocusMood mood;
        size_t pieces;
    };
    // Sunrise and mist have no motif and moonlight has one piece; forest is three trees of four
    // pieces each, one twig and five more pieces.
    const Case cases[] = {
        { FocusMood::sunrise, 0 },
        { FocusMood::mist, 0 },
        { FocusMood::moonlight, 1 },
        { FocusMood::forest, 3 * 4 + 1 + 5 },
        { FocusMood::lavender, 5 * 4 },
        { FocusMood::zen, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(debugName(c.mood));
        // The extra parentheses keep the commas of the braced initialiser from splitting the macro
        // arguments.
        EXPECT_EQ((FocusMoodMotif { c.mood, tokens(c.mood), canvas }.pieces().size()), c.pieces);
    }
}

TEST(FocusMoodMotifTest, MoonFollowsTheShorterSideAndForestScales)
{
    // On a 600 × 300 canvas the radius 11.4 is 0.038 of the 300-point side.
    EXPECT_NEAR(FocusMoodMotif::moonRadius(QSizeF(600, 300)), 11.4, 1e-9);
    const FocusMoodTokens moonTokens = tokens(FocusMood::moonlight);
    const auto moon = FocusMoodMotif { FocusMood::moonlight, moonTokens, QSizeF(600, 300) }.pieces();
    const QRectF bounds = moon[0].path.boundingRect();
    // The bounds put the moon's centre at x = 360 (0.6 × 600) and y = 39 (0.13 × 300), one radius
    // in from the left and bottom edges.
    EXPECT_NEAR(bounds.left(), 360 - 11.4, 0.01);
    EXPECT_NEAR(bounds.bottom(), 39 + 11.4, 0.01);
    // The fill is drawn at 0.72 opacity, and the stroke uses the glow colour at 0.45.
    EXPECT_NEAR(moon[0].fill->alphaF(), 0.72, 1e-3);
    EXPECT_NEAR(moon[0].stroke->alphaF(), 0.45, 1e-3);
    EXPECT_EQ(moon[0].stroke->rgb(), moonTokens.glow.rgb());

    const auto forest = FocusMoodMotif { FocusMood::forest, tokens(FocusMood::forest), canvas }.pieces();
    // Tier 0 of each tree spans its full height: 0.85, then 1.0 (right), then 0.6 (middle).
    const double fullHeight = 0.11 * 480;
    EXPECT_NEAR(forest[0].path.boundingRect().height(), fullHeight * 0.85, 1e-9);
    EXPECT_NEAR(forest[4].path.boundingRect().height(), fullHeight, 1e-9);
    EXPECT_NEAR(forest[4].path.boundingRect().center().x(), 0.82 * 620, 1e-9);
    EXPECT_NEAR(forest[8].path.boundingRect().height(), fullHeight * 0.6, 1e-9);
    // Tree fill opacity is 0.72 × 0.38 ≈ 0.274.
    EXPECT_NEAR(forest[0].fill->alphaF(), 0.72 * 0.38, 1e-3);
    // The twig hangs from the top right corner.
    EXPECT_EQ(forest[12].path.elementAt(0).x, 0.92 * 620);
    EXPECT_EQ(forest[12].path.elementAt(0).y, 0.04 * 480);
    EXPECT_EQ(forest[12].cap, Qt::RoundCap);
}

TEST(FocusAmbientRingsTest, StillRingsHaveTheirPublishedFrames)
{
    // Three rings on a unit canvas at swell 0: moving out, each ring adds 0.03 to the offset and 4
    // degrees of rotation, drops 0.012 of opacity and gains 1 of blur.
    const FocusAmbientRings rings { Qt::white, QSizeF(1, 1), 0.0, 3 };
    struct Case {
        int n;
        double width, height, offset, rotation, opacity, blur;
    };
    const Case cases[] = {
        { 0, 0.684, 0.209, 0.08, -6, 0.05, 1.5 },
        { 1, 0.8245, 0.2589, 0.11, -2, 0.038, 2.5 },
        { 2, 0.9675, 0.3096, 0.14, 2, 0.026, 3.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const FocusAmbientRings::Ring ring = rings.ring(c.n);
        EXPECT_NEAR(ring.frame.width(), c.width, 1e-4);
        EXPECT_NEAR(ring.frame.height(), c.height, 1e-4);
        EXPECT_NEAR(ring.offset.y(), c.offset, 1e-12);
        EXPECT_DOUBLE_EQ(ring.rotationDegrees, c.rotation);
        EXPECT_NEAR(ring.opacity, c.opacity, 1e-12);
        EXPECT_DOUBLE_EQ(ring.blurRadius, c.blur);
    }
    // Fully swollen: the inner ring grows most.
    const FocusAmbientRings swollen { Qt::white, QSizeF(1, 1), 1.0, 3 };
    // Ring 0's base width is 0.72: 0.95 × 0.72 = 0.684 at rest and 1.05 × 0.72 = 0.756 fully
    // swollen, while its rotation eases from −6 to −4 degrees.
    EXPECT_NEAR(swollen.ring(0).frame.width(), 0.72 * 1.05, 1e-12);
    EXPECT_DOUBLE_EQ(swollen.ring(0).rotationDegrees, -4);
}
