// oracle: an independent model of the world's random numbers for tests: the
// standard library's MT19937 (the same published algorithm, another
// implementation) and Rand's arithmetic written out from its definition.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

// Rand's result for output y: floor(lo + y / 2^32 * (hi - lo) + 0.5).
inline int32_t OracleRand(uint32_t y, int32_t lo, int32_t hi) {
    return int32_t(std::floor(double(lo) + std::ldexp(double(y), -32) * double(hi - lo) + 0.5));
}

// The first seed from `first` whose output stream satisfies `wanted`
// (given a fresh std::mt19937 with that seed); used to put the world's
// generator where a test needs it, with init_genrand(seed).
inline uint32_t FindSeed(const std::function<bool(std::mt19937&)>& wanted, uint32_t first = 1) {
    for (uint32_t seed = first;; ++seed) {
        std::mt19937 stream(seed);
        if (wanted(stream)) return seed;
    }
}
