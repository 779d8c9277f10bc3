#pragma once

#include <cstdint>

// A small generator whose whole output follows from its seed, so that generated textures and wave
// shapes come out the same on every run and every machine. The bounded and uniform draws below are
// part of that contract: changing how a double is drawn changes every picture made from a seed.
class SplitMix64 {
public:
    explicit constexpr SplitMix64(uint64_t seed)
        : m_state(seed)
    {
    }

    uint64_t next();

    // A uniform integer in 0 ... bound − 1 without modulo bias: the 128-bit product of a draw and the
    // bound is rejected while its low half falls in the biased zone, and its high half is the result.
    // bound must be above 0.
    uint64_t bounded(uint64_t bound);

    // A uniform double in the closed interval [lo, hi]: an integer n in 0 ... 2^53 is drawn, 2^53
    // gives hi exactly, anything else n × 2^−53 × (hi − lo) + lo.
    double uniform(double lo, double hi);

    uint64_t state() const { return m_state; }

private:
    uint64_t m_state { 0 };
};
