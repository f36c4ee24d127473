// The embedded pictures keep the conventions the texture loaders rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "assets/images.h"

namespace {
// Reinterprets an embedded char array as unsigned bytes, so channel values compare as 0 to 255 and
// never as negative chars.
const uint8_t* Bytes(const char* p) { return reinterpret_cast<const uint8_t*>(p); }

// One RGB texel; Is is true only when all three channels match exactly.
struct Texel {
    uint8_t r, g, b;
    bool Is(uint8_t R, uint8_t G, uint8_t B) const { return r == R && g == G && b == B; }
};
// Reads texel (x, y) from a row-major picture of three bytes per texel at offset (y * width + x) *
// 3, so in a 512-wide picture (1, 2) starts at byte 3075; the one-channel alpha picture is indexed
// directly instead.
Texel At(const EmbeddedImage& image, int x, int y) {
    const uint8_t* p = Bytes(image.pixels) + (size_t(y) * size_t(image.width) + size_t(x)) * 3;
    return {p[0], p[1], p[2]};
}
// Finds a picture in kEmbeddedImages by exact name; an unknown name throws the name itself, which
// gtest reports as an unexpected exception and fails the test.
const EmbeddedImage& Image(const char* name) {
    for (const EmbeddedImage& image : kEmbeddedImages)
        if (std::strcmp(image.name, name) == 0) return image;
    throw name;
}
}  // namespace

// The linked arrays, measured from one start to the next (each size is a
// multiple of the blob's 16-byte alignment, so no padding lies between),
// against the byte counts the pictures' description gives; and the table
// the loaders read agrees with both.
extern "C" const char vorluneimagesend[];  // the label after the last picture (images_blob.S)

// Each array's linked size is the distance from its start to the next entry's start, and the last
// entry uses the end label, so the table must stay in link order.
TEST(Images, TheLinkedArraysHaveTheDescribedSizes) {
    struct Expected {
        const char* name;
        const char* start;
        size_t bytes;
        int width, height, channels;
    };
    const Expected expected[] = {
        {"textleftdata", textleftdata, 786432, 512, 512, 3},
        {"textrightdata", textrightdata, 786432, 512, 512, 3},
        {"textelectrondata", textelectrondata, 49152, 128, 128, 3},
        {"textelectronalphadata", textelectronalphadata, 16384, 128, 128, 1},
        {"texttext1data", texttext1data, 786432, 512, 512, 3},
        {"texttext2data", texttext2data, 786432, 512, 512, 3},
        {"texttext3data", texttext3data, 393216, 256, 512, 3},
        {"textgarbagedata", textgarbagedata, 1572864, 512, 1024, 3},
        {"textfloordata", textfloordata, 786432, 512, 512, 3},
        {"textsmileydata", textsmileydata, 98304, 256, 128, 3},
    };
    // The literal 10 must equal the number of entries in expected; both this bound and the one on
    // the next lines rely on it.
    for (size_t i = 0; i < 10; ++i) {
        const Expected& e = expected[i];
        // The last picture has no successor in the table, so vorluneimagesend marks its end.
        const char* end = i + 1 < 10 ? expected[i + 1].start : vorluneimagesend;
        EXPECT_EQ(size_t(end - e.start), e.bytes) << e.name << " as linked";
        const EmbeddedImage& image = Image(e.name);
        EXPECT_EQ(image.pixels, e.start) << e.name;
        EXPECT_EQ(image.width, e.width) << e.name;
        EXPECT_EQ(image.height, e.height) << e.name;
        EXPECT_EQ(image.channels, e.channels) << e.name;
    }
}

// The four readouts may hold only two exact colours: key green (0, 255, 0), which the green-key
// loader makes transparent, and the text colour (165, 241, 239). More than 1000 ink texels rules
// out a picture that is all key green.
TEST(Images, ReadoutsHoldOnlyKeyGreenAndTheTextColour) {
    for (const char* name : {"texttext1data", "texttext2data", "texttext3data", "textgarbagedata"}) {
        const EmbeddedImage& image = Image(name);
        size_t ink = 0, other = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const Texel t = At(image, x, y);
                if (t.Is(165, 241, 239)) ++ink;
                else if (!t.Is(0, 255, 0)) ++other;
            }
        EXPECT_EQ(other, 0u) << name;
        EXPECT_GT(ink, 1000u) << name;
    }
}

// textrightdata must be textleftdata flipped left to right, and the left 256 columns of
// texttext1data must equal texttext3data, which is 256 wide; ASSERT stops at the first mismatch,
// so a broken picture fails once and not per texel.
TEST(Images, DerivedPicturesAreExactCopies) {
    const EmbeddedImage& left = Image("textleftdata");
    const EmbeddedImage& right = Image("textrightdata");
    const EmbeddedImage& text1 = Image("texttext1data");
    const EmbeddedImage& text3 = Image("texttext3data");
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const Texel a = At(left, x, y), b = At(right, 511 - x, y);
            ASSERT_TRUE(a.Is(b.r, b.g, b.b)) << x << "," << y;
            if (x < 256) {
                const Texel c = At(text1, x, y), d = At(text3, x, y);
                ASSERT_TRUE(c.Is(d.r, d.g, d.b)) << x << "," << y;
            }
        }
}

// The floor is also loaded with the green key, so it must hold no key green. The square from 184
// to 327 on both axes holds no pure black, and pure black covers 85% of all 262144 texels, within
// two points.
TEST(Images, FloorIsMostlyBlackWithAGlowingChipAndNoKeyGreen) {
    const EmbeddedImage& floor = Image("textfloordata");
    size_t black = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const Texel t = At(floor, x, y);
            ASSERT_FALSE(t.Is(0, 255, 0));
            const bool chip = x >= 184 && x <= 327 && y >= 184 && y <= 327;
            if (chip) {
                ASSERT_FALSE(t.Is(0, 0, 0)) << x << "," << y;
            }
            if (t.Is(0, 0, 0)) ++black;
        }
    EXPECT_NEAR(double(black) / (512.0 * 512.0), 0.85, 0.02);
    // Passes if either centre texel is exactly (192, 255, 255) or the red channel at (255, 255)
    // exceeds 185.
    EXPECT_TRUE(At(floor, 255, 255).Is(192, 255, 255) || At(floor, 256, 256).Is(192, 255, 255) ||
                At(floor, 255, 255).r > 185) << "palest in the middle";
    EXPECT_GT(At(floor, 184, 256).g, 240);  // bright cyan at the rim
}

// The sheet is two 128x128 halves, and each texel of the left half must equal the one 128 columns
// to its right. Outside each half's face square, columns and rows 32 to 95, every texel is pure
// white.
TEST(Images, SmileySheetHasTwoIdenticalGoldFacesOnWhite) {
    const EmbeddedImage& sheet = Image("textsmileydata");
    size_t black = 0, gold = 0, darkedge = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            const Texel t = At(sheet, x, y);
            ASSERT_FALSE(t.Is(0, 255, 0));
            if (x < 128) {
                const Texel twin = At(sheet, x + 128, y);
                ASSERT_TRUE(t.Is(twin.r, twin.g, twin.b));
            }
            const bool inface = (x % 128) >= 32 && (x % 128) <= 95 && y >= 32 && y <= 95;
            if (!inface) {
                ASSERT_TRUE(t.Is(255, 255, 255)) << x << "," << y;
            }
            if (t.Is(0, 0, 0)) ++black;
            if (t.Is(170, 149, 71)) ++gold;
            // Counts dark texels that are not pure black; the black-key loader keeps these opaque.
            if (!t.Is(0, 0, 0) && t.r < 90 && t.g < 90 && t.b < 90) ++darkedge;
        }
    EXPECT_GT(black, 500u);
    EXPECT_GT(gold, 2000u);
    EXPECT_GT(darkedge, 200u) << "anti-aliased edges";
}

// Alpha must be 0 wherever the colour is pure black. Outside columns 48 to 77, and in rows 0 to
// 48, the colour is black. Elsewhere alpha stays within 3 of the luma 0.299 r + 0.587 g + 0.114 b:
// for (131, 225, 231) that is 197.6, which the cap of 197 still admits.
TEST(Images, ElectronAlphaIsItsBrightnessAndZeroOnBlack) {
    const EmbeddedImage& colour = Image("textelectrondata");
    const uint8_t* alpha = Bytes(Image("textelectronalphadata").pixels);
    int brightest = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const Texel t = At(colour, x, y);
            const int a = alpha[y * 128 + x];
            if (t.Is(0, 0, 0)) {
                ASSERT_EQ(a, 0);
            }
            if (x < 48 || x > 77 || y < 49) {
                ASSERT_TRUE(t.Is(0, 0, 0)) << x << "," << y;
            }
            const double luma = 0.299 * t.r + 0.587 * t.g + 0.114 * t.b;
            ASSERT_LE(std::fabs(a - luma), 3.0) << x << "," << y;
            ASSERT_LE(a, 197);
            brightest = std::max(brightest, a);
        }
    EXPECT_GE(brightest, 190);
    EXPECT_GE(alpha[80 * 128 + 62], 180) << "bright along the axis";
}

// Each texel is packed into a 24-bit key r << 16 | g << 8 | b, so the set counts distinct colours.
// The channel sums must rank blue above green and green above red.
TEST(Images, GlassPictureIsDarkBlueAndPhotographic) {
    const EmbeddedImage& glass = Image("textleftdata");
    std::set<uint32_t> colours;
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const Texel t = At(glass, x, y);
            colours.insert(uint32_t(t.r) << 16 | uint32_t(t.g) << 8 | t.b);
            r += t.r, g += t.g, b += t.b;
        }
    EXPECT_GT(colours.size(), 80000u) << "on the order of 100,000 colours";
    EXPECT_GT(b, g);
    EXPECT_GT(g, r);
}
