// The full-screen window's rectangle over every display, from layouts as a
// desktop reports them (worked out by hand).
#include <gtest/gtest.h>

#include <vector>

#include "host/common/screen_cover.h"

// CoveringRect returns the bounding box of all displays: x and y are the smallest left and top
// edges, and w and h reach the largest right and bottom edges.
TEST(ScreenCover, TheWindowCoversEveryDisplay) {
    struct Case {
        const char* layout;
        std::vector<ScreenRect> displays;
        ScreenRect covering;
    };
    // For "different heights, offset down": right = max(2560, 2560 + 1080) = 3640 and bottom =
    // max(1440, 400 + 1920) = 2320, from an origin of (0, 0). With no displays the result is all
    // zeros.
    const Case cases[] = {
        {"one display", {{0, 0, 1920, 1080}}, {0, 0, 1920, 1080}},
        {"two side by side", {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}, {0, 0, 3840, 1080}},
        {"a second one to the left", {{0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}}, {-1280, 0, 3200, 1080}},
        {"different heights, offset down", {{0, 0, 2560, 1440}, {2560, 400, 1080, 1920}}, {0, 0, 3640, 2320}},
        {"one above", {{0, 0, 1920, 1080}, {320, -900, 1440, 900}}, {0, -900, 1920, 1980}},
        {"three, the primary in the middle", {{-1920, 0, 1920, 1080}, {0, 0, 1920, 1080}, {1920, -200, 1200, 1920}},
         {-1920, -200, 5040, 1920}},
        {"none", {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ScreenRect got = CoveringRect(c.displays);
        EXPECT_EQ(got.x, c.covering.x) << c.layout;
        EXPECT_EQ(got.y, c.covering.y) << c.layout;
        EXPECT_EQ(got.w, c.covering.w) << c.layout;
        EXPECT_EQ(got.h, c.covering.h) << c.layout;
    }
}
