// Mersenne Twister MT19937, step for step as the 2002 reference code.
#include "util/rand.h"

namespace {
constexpr int N = 624;
constexpr int M = 397;
constexpr uint32_t MATRIX_A = 0x9908b0dfu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7fffffffu;

uint32_t mt[N];     // the generator state, all zero until seeded
int mti = N + 1;    // N + 1: never seeded
const uint32_t mag01[2] = {0x0u, MATRIX_A};
}  // namespace

void init_genrand(uint32_t s) {
    mt[0] = s;
    for (mti = 1; mti < N; mti++) {
        mt[mti] = 1812433253u * (mt[mti - 1] ^ (mt[mti - 1] >> 30)) + uint32_t(mti);
    }
}

void init_by_array(const uint32_t init_key[], int key_length) {
    init_genrand(19650218u);
    int i = 1, j = 0;
    for (int k = (N > key_length ? N : key_length); k; k--) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + init_key[j] + uint32_t(j);
        i++;
        j++;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
        if (j >= key_length) j = 0;
    }
    for (int k = N - 1; k; k--) {
        mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - uint32_t(i);
        i++;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    mt[0] = 0x80000000u;  // the most significant bit is 1: a non-zero initial state
}

uint32_t genrand_int32() {
    uint32_t y;
    if (mti >= N) {
        if (mti == N + 1) init_genrand(5489u);
        int kk;
        for (kk = 0; kk < N - M; kk++) {
            y = (mt[kk] & UPPER_MASK) | (mt[kk + 1] & LOWER_MASK);
            mt[kk] = mt[kk + M] ^ (y >> 1) ^ mag01[y & 0x1u];
        }
        for (; kk < N - 1; kk++) {
            y = (mt[kk] & UPPER_MASK) | (mt[kk + 1] & LOWER_MASK);
            mt[kk] = mt[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 0x1u];
        }
        y = (mt[N - 1] & UPPER_MASK) | (mt[0] & LOWER_MASK);
        mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ mag01[y & 0x1u];
        mti = 0;
    }
    y = mt[mti++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= (y >> 18);
    return y;
}

int32_t Rand(int32_t lo, int32_t hi) { return RandFromOutput(genrand_int32(), lo, hi); }

int32_t RandFromOutput(uint32_t y, int32_t lo, int32_t hi) {
    // 2^-32 as a single-precision constant (bit pattern 0x2F800000): exact, so
    // u lies in [0, 1 - 2^-32] and 1 never comes out.
    const float scale = 2.3283064365386963e-10f;
    const double u = double(y) * double(scale);
    const double v = double(lo) + u * double(hi - lo);
    // Nearest integer, halves away from zero. Every v the program makes is
    // exact in double (at most 43 significant bits) and, with lo >= 0, not
    // negative, so floor(v + 0.5) is that rounding; negative v rounds away too.
    return v >= 0.0 ? int32_t(v + 0.5) : -int32_t(-v + 0.5);
}
