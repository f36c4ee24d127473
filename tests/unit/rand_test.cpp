#include "util/rand.h"

#include <gtest/gtest.h>

TEST(Rand, Placeholder) { EXPECT_EQ(genrand_int32(), genrand_int32() * 0 + genrand_int32() * 0 + 0u) << "replace"; }
