// rand: the one process-wide Mersenne Twister (MT19937, the 2002 reference
// algorithm) and Rand, the range function that every world object draws from.
// Never seeded from outside: the first draw seeds with 5489, so every run
// builds and animates the same world. Depends on nothing.
#pragma once
#include <cstdint>

void init_genrand(uint32_t s);
void init_by_array(const uint32_t init_key[], int key_length);
uint32_t genrand_int32();

// A whole number from lo to hi inclusive, from exactly one generator output;
// the two end values are half as likely as the inner ones.
int32_t Rand(int32_t lo, int32_t hi);

// The arithmetic of Rand for a given generator output y: u = y * 2^-32 with
// 2^-32 as a single-precision constant, v = lo + u (hi - lo) in double, then
// the nearest integer, halves away from zero.
int32_t RandFromOutput(uint32_t y, int32_t lo, int32_t hi);
