/*
 * Checks that ParseSize, ParseCount and ParseTick accept only exact, in-range decimal text, and
 * that each writes its result through its out-pointer when it succeeds.
 */
#include "host/native/options.h"

#include <gtest/gtest.h>

// Each side must be 1 to 16384, with "x" or "X" between the two. A sign, a leading blank, a third
// part, a missing side or a value too large for an int is refused.
TEST(Options, SizesAreStrict) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    const Case cases[] = {
        {"1280x720", true, 1280, 720}, {"1X1", true, 1, 1},     {"16384x16384", true, 16384, 16384},
        {"0x720", false, 0, 0},        {"1280x0", false, 0, 0}, {"16385x10", false, 0, 0},
        {"1280", false, 0, 0},         {"x720", false, 0, 0},   {"1280x", false, 0, 0},
        {"12a0x720", false, 0, 0},     {"-5x5", false, 0, 0},   {"5x5x5", false, 0, 0},
        {" 5x5", false, 0, 0},         {"", false, 0, 0},       {"99999999999999x1", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at -1, so a parse that reported success without writing its outputs would
        // fail the checks below.
        int w = -1, h = -1;
        EXPECT_EQ(ParseSize(c.text, &w, &h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.width) << c.text;
            EXPECT_EQ(h, c.height) << c.text;
        }
    }
}

TEST(Options, CountsAndTicks) {
    long long n = 0;
    EXPECT_TRUE(ParseCount("1", 10, &n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(ParseCount("10", 10, &n));
    // The second argument is an inclusive upper limit and the range starts at 1: with limit 10,
    // "0" and "11" are refused while "1" and "10" are taken.
    EXPECT_FALSE(ParseCount("0", 10, &n));
    EXPECT_FALSE(ParseCount("11", 10, &n));
    EXPECT_FALSE(ParseCount("-1", 10, &n));
    EXPECT_FALSE(ParseCount("3.5", 10, &n));
    // t starts at 1, so the check after parsing "0" proves that the value was written.
    uint32_t t = 1;
    EXPECT_TRUE(ParseTick("0", &t));
    EXPECT_EQ(t, 0u);
    EXPECT_TRUE(ParseTick("4294967295", &t));
    EXPECT_EQ(t, 4294967295u);
    // One past the largest uint32_t is refused rather than wrapped to 0.
    EXPECT_FALSE(ParseTick("4294967296", &t));
    EXPECT_FALSE(ParseTick("", &t));
}
