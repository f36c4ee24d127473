// Runs in a process of its own, linked with the generator alone, so that the
// first draw meets a never-seeded generator.
#include <gtest/gtest.h>

#include "util/rand.h"

TEST(FreshGenerator, FirstDrawSeedsWith5489) {
    EXPECT_EQ(Rand(0, 3), 2);  // from the first reference output, 3499211612
    EXPECT_EQ(genrand_int32(), 581869302u);
    for (int i = 3; i < 10000; ++i) genrand_int32();
    EXPECT_EQ(genrand_int32(), 4123659995u);
}
