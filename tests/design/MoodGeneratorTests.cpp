/*
 * Pins the generators behind the mood backdrop to fixed numbers. Covered are the SplitMix64 random
 * source, the wave line specs each mood draws from it, the grain specks of one tile, the images
 * FocusGrainTexture renders and caches from them, and the mood colour tokens with their accent
 * blending. Most checks compare against golden values, so any change in what a generator draws
 * shows up here. Other checks cover ranges, clamping, repeated calls giving equal results, and how
 * the texture cache keys, stores and refuses entries.
 */
#include "design/FocusGrainTexture.h"
#include "design/FocusMood.h"
#include "design/SplitMix64.h"
#include "design/WaveLineSpec.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// The same value as the sunrise row in the seed table below, so the single-seed test and the table
// agree.
constexpr uint64_t sunriseGrainSeed = 0xA5BB1EB0AE1E22F7ULL;

double roundedTo(double value, int places)
{
    // Rounds half away from zero at the given decimal place, for example 0.59114 → 5911.4 → 5911 →
    // 0.5911, so that short literals can be compared with EXPECT_EQ.
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

}

TEST(SplitMix64Test, ReproducesThePublishedSequence)
{
    // Reference output of the SplitMix64 reference implementation for seed 1234567.
    SplitMix64 random(1234567);
    const uint64_t expected[] = { 6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL,
        4593380528125082431ULL, 16408922859458223821ULL };
    for (uint64_t value : expected)
        EXPECT_EQ(random.next(), value);
}

TEST(SplitMix64Test, BoundedDrawIsTheHighHalfOfTheProduct)
{
    // With a power-of-two bound nothing is ever rejected and the result is the draw's top bits.
    SplitMix64 reference(42);
    SplitMix64 random(42);
    // For a draw x and bound 2^53, the high half of x × 2^53 is x × 2^53 / 2^64, which is x >> 11
    // since 64 − 53 = 11.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(random.bounded(uint64_t(1) << 53), reference.next() >> 11);
    // Every value stays below the bound, including the 2^53 + 1 the uniform draw uses.
    SplitMix64 wide(7);
    // Results up to and including 2^53 pass, which is anything below the bound of 2^53 + 1.
    for (int i = 0; i < 1000; ++i)
        EXPECT_LE(wide.bounded((uint64_t(1) << 53) + 1), uint64_t(1) << 53);
}

TEST(SplitMix64Test, UniformDrawsStayInTheClosedInterval)
{
    SplitMix64 random(99);
    // The interval is closed: values equal to −0.4 or 0.4 pass.
    for (int i = 0; i < 1000; ++i) {
        const double value = random.uniform(-0.4, 0.4);
        EXPECT_GE(value, -0.4);
        EXPECT_LE(value, 0.4);
    }
    // A degenerate interval gives its only value.
    EXPECT_EQ(random.uniform(2.5, 2.5), 2.5);
}

TEST(WaveLineSpecTest, SunriseAndMistMatchTheirGoldenValues)
{
    // Sunrise gets three lines, and its first line's fields are checked after rounding.
    const std::vector<WaveLineSpec> sunrise = WaveLineSpec::specs(FocusMood::sunrise);
    ASSERT_EQ(sunrise.size(), 3u);
    const WaveLineSpec& first = sunrise[0];
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(roundedTo(first.baseYRatio, 4), 0.5911);
    EXPECT_EQ(roundedTo(first.amplitudeRatio, 5), 0.01110);
    EXPECT_EQ(roundedTo(first.wavelengthRatio, 4), 0.7730);
    EXPECT_EQ(roundedTo(first.phaseSeed, 4), 2.4876);
    EXPECT_EQ(roundedTo(first.opacity, 4), 0.0918);
    EXPECT_EQ(roundedTo(first.lineWidth, 4), 0.5354);
    EXPECT_EQ(roundedTo(first.drift, 4), 0.4607);
    // The later lines continue the same draw sequence (values from the generator itself, 1e-6).
    EXPECT_NEAR(sunrise[1].baseYRatio, 0.695646, 1e-6);
    EXPECT_NEAR(sunrise[2].baseYRatio, 0.813436, 1e-6);
    EXPECT_NEAR(sunrise[2].phaseSeed, 2.786289, 1e-6);

    const std::vector<WaveLineSpec> mist = WaveLineSpec::specs(FocusMood::mist);
    // Mist has only two lines, and each id equals its index.
    ASSERT_EQ(mist.size(), 2u);
    EXPECT_EQ(roundedTo(mist[0].baseYRatio, 4), 0.6301);
    EXPECT_EQ(roundedTo(mist[0].wavelengthRatio, 4), 1.0613);
    EXPECT_EQ(roundedTo(mist[1].baseYRatio, 4), 0.7893);
    EXPECT_EQ(mist[1].id, 1);
}

TEST(WaveLineSpecTest, EveryMoodIsStableAndWithinItsRanges)
{
    // Each mood is generated twice, and the two results must match exactly; every phase seed must
    // lie in [0, 2π] and every line width in [0.35, 0.65].
    for (FocusMood mood : allFocusMoods) {
        SCOPED_TRACE(debugName(mood));
        const std::vector<WaveLineSpec> specs = WaveLineSpec::specs(mood);
        EXPECT_EQ(specs.size(), mood == FocusMood::mist ? 2u : 3u);
        const std::vector<WaveLineSpec> again = WaveLineSpec::specs(mood);
        for (size_t i = 0; i < specs.size(); ++i) {
            EXPECT_EQ(specs[i].baseYRatio, again[i].baseYRatio);
            EXPECT_EQ(specs[i].drift, again[i].drift);
            EXPECT_GE(specs[i].phaseSeed, 0.0);
            EXPECT_LE(specs[i].phaseSeed, 2 * std::numbers::pi);
            EXPECT_GE(specs[i].lineWidth, 0.35);
            EXPECT_LE(specs[i].lineWidth, 0.65);
        }
    }
}

TEST(FocusGrainTileTest, SunriseSeedGivesItsGoldenSpecks)
{
    // Golden values of this generator at the backdrop's step 2.5 over one 256 × 192 tile.
    int count = 0;
    double opacitySum = 0;
    std::vector<FocusGrainTile::Speck> first;
    // Walks the specks of one tile at step 2.5, counting them, summing their opacities and keeping
    // the first two.
    FocusGrainTile::forEachSpeck(FocusGrainTile::tileSize, sunriseGrainSeed, 2.5, 1.0, [&](const auto& speck) {
        ++count;
        opacitySum += speck.opacity;
        if (first.size() < 2)
            first.push_back(speck);
    });
    // Count and opacity sum together pin down the whole tile, not just its first specks.
    EXPECT_EQ(count, 4607);
    EXPECT_NEAR(opacitySum, 2293.2053760687, 1e-9);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(first[0].rect.x(), 7.427545139365, 1e-12);
    EXPECT_NEAR(first[0].rect.y(), 0.360282804513, 1e-12);
    EXPECT_NEAR(first[0].opacity, 0.427784999391, 1e-12);
    // Specks are 1 × 1, and the second one's y of −0.318 shows that a speck may start above the
    // tile's top edge.
    EXPECT_EQ(first[0].rect.size(), QSizeF(1, 1));
    EXPECT_NEAR(first[1].rect.x(), 12.810378917646, 1e-12);
    EXPECT_NEAR(first[1].rect.y(), -0.318347903307, 1e-12);
}

TEST(FocusGrainTileTest, SeedsOfEveryMoodAndSeedZero)
{
    struct Case {
        uint64_t seed;
        int specks;
        double opacitySum;
    };
    // Golden values of this generator (step 2.5, one tile).
    const Case cases[] = {
        { 0xA5BB1EB0AE1E22F7ULL, 4607, 2293.2053760687 }, // sunrise
        { 0x1011FE60EA5AE63BULL, 4580, 2271.8010967714 }, // moonlight
        { 0xAF160A9D9D0F55E6ULL, 4524, 2269.4656707284 }, // forest
        { 0x014B1580F94B392AULL, 4569, 2259.6688557222 }, // mist
        { 0xBA92E2E41587DD6EULL, 4643, 2326.3395495905 }, // lavender
        { 0x8E4B0F4051C391A2ULL, 4602, 2329.6546049575 }, // zen
        { 0, 4667, 2349.4995188673 }, // stands for 0xDEADBEEF
        { 0xDEADBEEFULL, 4667, 2349.4995188673 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        int count = 0;
        double sum = 0;
        // Each row runs the same walk as the sunrise test, with its own seed.
        FocusGrainTile::forEachSpeck(FocusGrainTile::tileSize, c.seed, 2.5, 1.0, [&](const auto& speck) {
            ++count;
            sum += speck.opacity;
        });
        EXPECT_EQ(count, c.specks);
        EXPECT_NEAR(sum, c.opacitySum, 1e-9);
    }
}

TEST(FocusGrainTileTest, SeedZeroDrawsTheSameImageAsDeadBeefAndStepHasAFloor)
{
    const QImage zero = FocusGrainTexture::render(2.5, 0);
    const QImage deadBeef = FocusGrainTexture::render(2.5, 0xDEADBEEF);
    ASSERT_FALSE(zero.isNull());
    // 512 × 384 at ratio 2 is the 256 × 192 tile in logical units.
    EXPECT_EQ(zero.size(), QSize(512, 384));
    EXPECT_EQ(zero.devicePixelRatio(), 2.0);
    EXPECT_EQ(zero, deadBeef);
    // A different seed must give a different image.
    EXPECT_NE(zero, FocusGrainTexture::render(2.5, sunriseGrainSeed));

    // A tile asked for step 1 draws with 1.5.
    EXPECT_EQ(FocusGrainTexture::render(1.0, 5), FocusGrainTexture::render(1.5, 5));
    // Since 1.0 draws like 1.5 but 1.5 differs from 2.0, the floor sits at 1.5, and 2.0 is not
    // moved onto it.
    EXPECT_NE(FocusGrainTexture::render(1.5, 5), FocusGrainTexture::render(2.0, 5));
}

TEST(FocusGrainTextureTest, CachesPerStepMilliAndSeed)
{
    int renders = 0;
    // The renderer is injected so the test can count how often the cache really renders.
    FocusGrainTexture texture([&renders](double step, uint64_t seed) {
        ++renders;
        return FocusGrainTexture::render(step, seed);
    });
    const QImage first = texture.image(2.5, sunriseGrainSeed);
    EXPECT_FALSE(first.isNull());
    // 2.5004 truncates to the same 2500.
    EXPECT_EQ(texture.image(2.5004, sunriseGrainSeed).cacheKey(), first.cacheKey());
    // Still one render: the second request was served from the cache.
    EXPECT_EQ(renders, 1);
    // A new seed with the same step is a new key, so there is a second render and a second entry.
    texture.image(2.5, 42);
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(texture.cachedCount(), 2u);

    // The step is kept in thousandths, truncated toward zero: 2.5004 → 2500.4 → 2500, and −1.0009
    // → −1000.9 → −1000 rather than −1001.
    EXPECT_EQ(FocusGrainTexture::cacheKey(2.5004, 1)->stepMilli, 2500);
    EXPECT_EQ(FocusGrainTexture::cacheKey(-1.0009, 1)->stepMilli, -1000);
}

TEST(FocusGrainTextureTest, AFailedRenderIsNotCachedAndABadStepHasNoKey)
{
    int attempts = 0;
    bool fail = true;
    FocusGrainTexture texture([&](double step, uint64_t seed) {
        ++attempts;
        return fail ? QImage() : FocusGrainTexture::render(step, seed);
    });
    // The null result reaches the caller but is not stored, so the next request renders again.
    EXPECT_TRUE(texture.image(2.5, 7).isNull());
    EXPECT_EQ(texture.cachedCount(), 0u);
    fail = false;
    EXPECT_FALSE(texture.image(2.5, 7).isNull());
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(texture.cachedCount(), 1u);

    // NaN, infinity and the finite but huge 1e16 all get no key.
    EXPECT_FALSE(FocusGrainTexture::cacheKey(std::nan(""), 1).has_value());
    EXPECT_FALSE(FocusGrainTexture::cacheKey(HUGE_VAL, 1).has_value());
    EXPECT_FALSE(FocusGrainTexture::cacheKey(1e16, 1).has_value());
    // Without a key, the texture returns a null image and never calls the renderer, so attempts
    // stays at 2.
    EXPECT_TRUE(texture.image(std::nan(""), 7).isNull());
    EXPECT_EQ(attempts, 2);
}

TEST(FocusMoodTest, MistTokensAndEveryMoodIsOpaque)
{
    const FocusMoodTokens mist = tokens(FocusMood::mist);
    // Colours are compared within 1e-4 because QColor keeps its channels as integers, not as the
    // exact float given.
    EXPECT_NEAR(mist.glow.redF(), 0.92, 1e-4);
    EXPECT_NEAR(mist.glow.greenF(), 0.92, 1e-4);
    EXPECT_NEAR(mist.glow.blueF(), 0.94, 1e-4);
    EXPECT_EQ(mist.noiseOpacity, 0.12);
    EXPECT_EQ(mist.glowStrength, 0.34);
    const FocusMoodTokens sunrise = tokens(FocusMood::sunrise);
    EXPECT_NEAR(sunrise.backgroundTop.redF(), 0.16, 1e-4);
    EXPECT_NEAR(sunrise.line.greenF(), 0.82, 1e-4);
    // Every mood's bottom background colour must be fully opaque.
    for (FocusMood mood : allFocusMoods)
        EXPECT_EQ(tokens(mood).backgroundBottom.alphaF(), 1.0f) << debugName(mood);
}

TEST(FocusMoodTest, BlendClampsTheAmountAndIsAlwaysOpaque)
{
    const QColor base = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f);
    const QColor target = QColor::fromRgbF(1.0f, 0.0f, 0.2f, 0.5f);
    struct Case {
        double amount;
        double red, green, blue;
    };
    // Amounts outside [0, 1] are clamped: −3 gives the base and 7 gives the target. At 0.5, red is
    // 0.2 + (1.0 − 0.2) × 0.5 = 0.6, green is 0.4 − 0.4 × 0.5 = 0.2, and blue is 0.6 − 0.4 × 0.5 =
    // 0.4.
    const Case cases[] = {
        { 0.0, 0.2, 0.4, 0.6 },
        { -3.0, 0.2, 0.4, 0.6 },
        { 0.5, 0.6, 0.2, 0.4 },
        { 1.0, 1.0, 0.0, 0.2 },
        { 7.0, 1.0, 0.0, 0.2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const QColor blended = blendColor(base, target, c.amount);
        EXPECT_NEAR(blended.redF(), c.red, 1e-4);
        EXPECT_NEAR(blended.greenF(), c.green, 1e-4);
        EXPECT_NEAR(blended.blueF(), c.blue, 1e-4);
        // Both inputs have alpha 0.5, yet the blend is opaque.
        EXPECT_EQ(blended.alphaF(), 1.0f);
    }
    // Colours in other specs are converted to sRGB first.
    const QColor hsvRed = QColor::fromHsvF(0.0f, 1.0f, 1.0f);
    // HSV red becomes sRGB (1, 0, 0), so halfway to black its red is 0.5.
    EXPECT_NEAR(blendColor(hsvRed, Qt::black, 0.5).redF(), 0.5, 1e-4);
}

TEST(FocusMoodTest, ResolvedTokensPreferTheOverrideAndMoveOnlyGlowAndLine)
{
    const FocusMoodTokens plain = tokens(FocusMood::sunrise);
    // With neither an override nor an environment accent, resolving leaves the mood's tokens
    // unchanged.
    EXPECT_EQ(resolvedTokens(FocusMood::sunrise, std::nullopt, std::nullopt), plain);

    const QColor amber = QColor::fromRgbF(1.0f, 0.6f, 0.0f);
    const QColor blue = QColor::fromRgbF(0.0f, 0.0f, 1.0f);
    const FocusMoodTokens withOverride = resolvedTokens(FocusMood::sunrise, amber, blue);
    // The override wins when both are given, and an environment accent alone resolves exactly like
    // the same colour given as the override.
    EXPECT_EQ(withOverride, resolvedTokens(FocusMood::sunrise, amber, std::nullopt));
    EXPECT_EQ(
        resolvedTokens(FocusMood::sunrise, std::nullopt, blue), resolvedTokens(FocusMood::sunrise, blue, std::nullopt));

    // Glow moves 0.273 of the way to amber: 0.72 + (0.6 − 0.72) × 0.273 ≈ 0.6872. Line moves 0.26
    // of the way: 0.52 × (1 − 0.26) ≈ 0.3848.
    EXPECT_NEAR(withOverride.glow.greenF(), 0.72 + (0.6 - 0.72) * 0.273, 1e-4);
    EXPECT_NEAR(withOverride.line.blueF(), 0.52 + (0.0 - 0.52) * 0.26, 1e-4);
    // Backgrounds, accent, noise opacity and glow strength stay as the mood defines them.
    EXPECT_EQ(withOverride.backgroundTop, plain.backgroundTop);
    EXPECT_EQ(withOverride.backgroundBottom, plain.backgroundBottom);
    EXPECT_EQ(withOverride.accent, plain.accent);
    EXPECT_EQ(withOverride.noiseOpacity, plain.noiseOpacity);
    EXPECT_EQ(withOverride.glowStrength, plain.glowStrength);
}
