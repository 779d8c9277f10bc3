/*
 * Builds each mood's backdrop wave lines from a fixed per-mood table: a seed, a line count and the
 * ranges each property is drawn from. specs() seeds a SplitMix64 with the mood's seed and draws
 * seven values per line in a fixed order. The same mood therefore yields the same lines for as
 * long as the table, the draw order and the generator stay unchanged. lineColorLift() reads the
 * same table and draws nothing.
 */
#include "design/WaveLineSpec.h"

#include "design/SplitMix64.h"

#include <algorithm>
#include <numbers>

namespace {

struct Range {
    double from;
    double to;
};

struct WaveGenerator {
    uint64_t seed;
    int lines;
    Range baseY;
    Range amplitude;
    Range wavelength;
    Range opacity;
    double lineColorLift;
};

// Changing any value here changes the waves every user has seen for that mood.
WaveGenerator generator(FocusMood mood)
{
    switch (mood) {
    case FocusMood::sunrise:
        return { 0x05A7F15EA1B2C3D4ULL, 3, { 0.58, 0.82 }, { 0.008, 0.014 }, { 0.55, 0.95 }, { 0.08, 0.15 }, 0.32 };
    case FocusMood::moonlight:
        return { 0xB00D118EE5F60718ULL, 3, { 0.60, 0.84 }, { 0.007, 0.012 }, { 0.60, 1.05 }, { 0.07, 0.13 }, 0.36 };
    case FocusMood::forest:
        return { 0x0F0AE57392A3B4C5ULL, 3, { 0.56, 0.80 }, { 0.008, 0.013 }, { 0.52, 0.90 }, { 0.08, 0.14 }, 0.28 };
    case FocusMood::mist:
        return { 0xA157FA6EF6E7D809ULL, 2, { 0.62, 0.78 }, { 0.006, 0.010 }, { 0.70, 1.15 }, { 0.05, 0.10 }, 0.38 };
    case FocusMood::lavender:
        return { 0x1A8E0D0A1A2B3C4DULL, 3, { 0.59, 0.83 }, { 0.007, 0.013 }, { 0.54, 0.92 }, { 0.07, 0.13 }, 0.32 };
    case FocusMood::zen:
        return { 0x2E57E0AE5E6F7081ULL, 3, { 0.61, 0.85 }, { 0.006, 0.011 }, { 0.65, 1.08 }, { 0.06, 0.12 }, 0.34 };
    }
    // Reached only for a value outside the listed moods, which falls back to the sunrise table.
    return generator(FocusMood::sunrise);
}

constexpr Range lineWidthRange { 0.35, 0.65 };
constexpr Range driftRange { 0.35, 0.65 };
// Added to each line's evenly spaced base height so that the lines are not spread exactly evenly.
constexpr Range jitterRange { -0.012, 0.012 };

}

std::vector<WaveLineSpec> WaveLineSpec::specs(FocusMood mood)
{
    const WaveGenerator g = generator(mood);
    SplitMix64 random(g.seed);
    const auto draw = [&random](Range range) { return random.uniform(range.from, range.to); };
    // Spreads the base heights evenly from baseY.from to baseY.to. With one line the divisor stays
    // 1 instead of 0, so that line sits at baseY.from.
    const double divisor = double(std::max(g.lines - 1, 1));

    std::vector<WaveLineSpec> result;
    result.reserve(size_t(g.lines));
    for (int i = 0; i < g.lines; ++i) {
        // The draw order is part of the shape: jitter, amplitude, wavelength, phase, opacity, width, drift.
        const double jitter = draw(jitterRange);
        const double amplitude = draw(g.amplitude);
        const double wavelength = draw(g.wavelength);
        const double phase = draw({ 0.0, 2.0 * std::numbers::pi });
        const double opacity = draw(g.opacity);
        const double lineWidth = draw(lineWidthRange);
        const double drift = draw(driftRange);

        WaveLineSpec spec;
        spec.id = i;
        spec.baseYRatio = double(i) / divisor * (g.baseY.to - g.baseY.from) + g.baseY.from + jitter;
        spec.amplitudeRatio = amplitude;
        spec.wavelengthRatio = wavelength;
        spec.phaseSeed = phase;
        spec.opacity = opacity;
        spec.lineWidth = lineWidth;
        spec.drift = drift;
        result.push_back(spec);
    }
    return result;
}

double WaveLineSpec::lineColorLift(FocusMood mood)
{
    return generator(mood).lineColorLift;
}
