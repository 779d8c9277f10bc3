#include "design/SplitMix64.h"

namespace {

__extension__ using UInt128 = unsigned __int128;

constexpr uint64_t twoToThe53 = uint64_t(1) << 53;

}

uint64_t SplitMix64::next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t SplitMix64::bounded(uint64_t bound)
{
    // (2^64 − bound) mod bound, computed in 64 bits.
    const uint64_t threshold = (0 - bound) % bound;
    UInt128 product = UInt128(next()) * bound;
    while (uint64_t(product) < threshold)
        product = UInt128(next()) * bound;
    return uint64_t(product >> 64);
}

double SplitMix64::uniform(double lo, double hi)
{
    const uint64_t n = bounded(twoToThe53 + 1);
    if (n == twoToThe53)
        return hi;
    // Evaluated left to right and without fused multiply-add, so every platform draws the same doubles.
    const double unit = double(n) * 0x1p-53;
    const double scaled = unit * (hi - lo);
    return scaled + lo;
}
