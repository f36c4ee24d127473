/*
 * Checks the generator functions output for output against std::mt19937 and against published
 * reference values. Also checks Rand's mapping of one 32-bit output onto an inclusive range, both
 * through RandFromOutput and through OracleRand from the support oracle.
 */
#include "util/rand.h"

#include <gtest/gtest.h>

#include <random>

#include "support/oracle.h"

TEST(Generator, MatchesTheStandardLibraryAcrossRegenerations) {
    // Each seed draws 2000 outputs, more than three passes over MT19937's 624-word state, so the
    // state regeneration is compared as well as the seeding. 0xFFFFFFFF is the largest seed.
    for (uint32_t seed : {5489u, 1u, 4357u, 0xFFFFFFFFu}) {
        // Reseeding at the top of each pass makes every seed's run independent of the one before.
        init_genrand(seed);
        std::mt19937 oracle(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(genrand_int32(), oracle()) << "seed " << seed << " output " << i;
    }
}

TEST(Generator, SeedByArrayGivesThePublishedOutputs) {
    const uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
    init_by_array(key, 4);
    const uint32_t published[5] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    for (uint32_t expected : published) EXPECT_EQ(genrand_int32(), expected);
}

TEST(Generator, ReseedingWithTheDefaultSeedGivesTheReferenceSequence) {
    init_genrand(5489);
    EXPECT_EQ(genrand_int32(), 3499211612u);
    EXPECT_EQ(genrand_int32(), 581869302u);
    for (int i = 3; i < 10000; ++i) genrand_int32();
    EXPECT_EQ(genrand_int32(), 4123659995u);
}

// The ends lo and hi each get half the share of an inner value. In 0..1000, y up to 2147483 maps
// to 0 and y = 2147484 maps to 1, so 0 takes about 1 output in 2000. In 0..1, y = 2^31 gives
// exactly 0.5, which rounds up to 1.
TEST(Rand, RoundsToNearestWithHalfWeightEnds) {
    struct Case {
        uint32_t y;
        int32_t lo, hi, expected;
    };
    const Case cases[] = {
        {0x7FFFFFFFu, 0, 1, 0},   // just below 2^31: u < 1/2
        {0x80000000u, 0, 1, 1},   // 2^31: v = 0.5 exactly rounds away from zero
        {0u, 0, 3, 0},
        {0xFFFFFFFFu, 0, 3, 3},   // hi is reachable
        {3499211612u, 0, 3, 2},   // v = 2.444...
        {3499211612u, 0, 1000, 815},
        {2147483u, 0, 1000, 0},   // the last y of the 1-in-2000 hit
        {2147484u, 0, 1000, 1},
        {0u, 7, 7, 7},
        {0xFFFFFFFFu, 7, 7, 7},
        {0xFFFFFFFFu, 10, 20, 20},
        {0u, 5, 15, 5},
    };
    for (const Case& c : cases) {
        // Each case is checked against both the implementation and the oracle, so a failure shows
        // which of the two moved.
        EXPECT_EQ(RandFromOutput(c.y, c.lo, c.hi), c.expected) << c.y << " in " << c.lo << ".." << c.hi;
        EXPECT_EQ(OracleRand(c.y, c.lo, c.hi), c.expected) << "the oracle disagrees on " << c.y;
    }
}

// Even when lo == hi, Rand draws exactly once. After Rand(7, 7) the next draw is the second
// reference output, so later draws stay in step with the reference stream.
TEST(Rand, ConsumesExactlyOneOutputEvenForAnEmptyRange) {
    init_genrand(5489);
    EXPECT_EQ(Rand(7, 7), 7);
    EXPECT_EQ(genrand_int32(), 581869302u);  // the second reference output
}
