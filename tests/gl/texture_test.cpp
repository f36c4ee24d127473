// Texture creation on the real context: the alpha rules texel by texel on
// small fixtures and on the embedded pictures, the filters, and the cube map.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/images.h"
#include "assets/texture.h"
#include "util/gl.h"

namespace {
// Reads level 0 of whatever texture is bound to target. Pack alignment 1 keeps GL from padding
// rows to four bytes, since the buffer holds exactly width * height * channels bytes.
std::vector<uint8_t> ReadTexture(GLenum target, int width, int height, GLenum format = GL_RGBA) {
    std::vector<uint8_t> texels(size_t(width) * size_t(height) * (format == GL_RGBA ? 4 : 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, format, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// Rebinds GL_TEXTURE_2D to texture as a side effect, so the caller's binding changes.
GLint Parameter(GLuint texture, GLenum name) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// One input colour and the alpha the loader must give it.
struct KeyCase {
    uint8_t r, g, b, alpha;
};

// The cases become a single row of cases.size() texels. ReadTexture reads whatever is bound, so
// this relies on the loader leaving its new texture bound. Colour must come back unchanged, alpha
// as listed, both filters nearest; the texture is then deleted.
void ExpectKeyedAlpha(GLuint (*loader)(const char*, int, int), const std::vector<KeyCase>& cases) {
    std::vector<char> rgb;
    for (const KeyCase& c : cases) rgb.insert(rgb.end(), {char(c.r), char(c.g), char(c.b)});
    const GLuint name = loader(rgb.data(), int(cases.size()), 1);  // leaves it bound
    ASSERT_NE(name, 0u);
    const std::vector<uint8_t> texels = ReadTexture(GL_TEXTURE_2D, int(cases.size()), 1);
    for (size_t k = 0; k < cases.size(); ++k) {
        const KeyCase& c = cases[k];
        EXPECT_EQ(texels[4 * k], c.r);  // colour kept, never replaced
        EXPECT_EQ(texels[4 * k + 1], c.g);
        EXPECT_EQ(texels[4 * k + 2], c.b);
        EXPECT_EQ(texels[4 * k + 3], c.alpha) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    EXPECT_EQ(Parameter(name, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(Parameter(name, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    glDeleteTextures(1, &name);
}
}  // namespace

// Only (0, 0, 0) gets alpha 0; a single nonzero channel, as in (0, 0, 1) or (0, 1, 0), makes the
// texel opaque.
TEST(Textures, BlackKeyMakesOnlyPureBlackTransparent) {
    ExpectKeyedAlpha(LoadTextureRAW, {{0, 0, 0, 0}, {0, 0, 1, 255}, {1, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 255, 255},
                                      {170, 149, 71, 255}, {0, 1, 0, 255}, {9, 9, 9, 255}});
}

// Exactly (0, 255, 0) gives 0 and pure black gives 240; everything else gives 50, including the
// near misses (0, 254, 0), (0, 255, 1) and (1, 255, 0).
TEST(Textures, GreenKeyGivesZeroToKeyGreenAndTwoFortyToBlack) {
    ExpectKeyedAlpha(LoadTextureRAWAlpha, {{0, 255, 0, 0}, {0, 0, 0, 240}, {0, 254, 0, 50}, {0, 255, 1, 50},
                                           {1, 255, 0, 50}, {165, 241, 239, 50}, {255, 255, 255, 50}, {0, 0, 1, 50}});
}

// A 2x2 picture whose alpha comes unchanged from the separate alpha array, whatever the colour: 0
// under (10, 20, 30) and 7 under black. texels[4] is the second texel's red. Filters are linear,
// unlike the keyed loaders.
TEST(Textures, ElectronAlphaComesFromItsOwnPicture) {
    const char rgb[12] = {0, 0, 0, 10, 20, 30, char(131), char(225), char(231), 0, 0, 0};
    const char alpha[4] = {0, 0, char(197), 7};  // also 0 under colour, 7 under black
    const GLuint name = LoadTextureRAWElectron(rgb, alpha, 2, 2);
    const std::vector<uint8_t> texels = ReadTexture(GL_TEXTURE_2D, 2, 2);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(texels[size_t(4 * k + 3)], uint8_t(alpha[k]));
    EXPECT_EQ(texels[4], 10);
    EXPECT_EQ(Parameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(Parameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    glDeleteTextures(1, &name);
}

// The eight global texture names must be nonzero and distinct, have the pictures' sizes and repeat
// in t. Every texel must match the alpha rule recomputed here from the embedded picture;
// textfloordata is checked under both keys.
TEST(Textures, TheEightTexturesHoldTheEmbeddedPictures) {
    struct Expected {
        GLuint name;
        const char* pixels;
        int width, height;
        int rule;  // 0 black key, 1 green key, 2 alpha picture
    };
    const Expected all[] = {
        {smileytexture, textsmileydata, 256, 128, 0},   {floortexture, textfloordata, 512, 512, 0},
        {floortexturealpha, textfloordata, 512, 512, 1}, {garbage, textgarbagedata, 512, 1024, 1},
        {text1, texttext1data, 512, 512, 1},             {text2, texttext2data, 512, 512, 1},
        {text3, texttext3data, 256, 512, 1},             {electrontexture, textelectrondata, 128, 128, 2},
    };
    std::vector<GLuint> names;
    for (const Expected& e : all) {
        ASSERT_NE(e.name, 0u);
        for (GLuint other : names) EXPECT_NE(e.name, other);
        names.push_back(e.name);
        glBindTexture(GL_TEXTURE_2D, e.name);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        ASSERT_EQ(width, e.width);
        ASSERT_EQ(height, e.height);
        EXPECT_EQ(Parameter(e.name, GL_TEXTURE_WRAP_T), GL_REPEAT);  // the scrolling panels rely on it
        const std::vector<uint8_t> texels = ReadTexture(GL_TEXTURE_2D, width, height);
        const auto* rgb = reinterpret_cast<const uint8_t*>(e.pixels);
        size_t wrong = 0;
        for (size_t k = 0; k < size_t(width) * size_t(height); ++k) {
            const uint8_t r = rgb[3 * k], g = rgb[3 * k + 1], b = rgb[3 * k + 2];
            uint8_t alpha;
            // (r | g | b) == 0 is true only for pure black.
            if (e.rule == 0) alpha = (r | g | b) == 0 ? 0 : 255;
            else if (e.rule == 1) alpha = (r == 0 && g == 255 && b == 0) ? 0 : ((r | g | b) == 0 ? 240 : 50);
            else alpha = uint8_t(textelectronalphadata[k]);
            if (texels[4 * k] != r || texels[4 * k + 1] != g || texels[4 * k + 2] != b || texels[4 * k + 3] != alpha) ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << "texture " << e.name;
    }
}

// Binding 0 selects the default cube map. In the table's order the even faces are the positive
// ones and must hold textrightdata byte for byte, the odd faces textleftdata; each face is read as
// 512 x 512 RGB, 786432 bytes.
TEST(Textures, DefaultCubeMapHoldsMirroredPicturesOnPositiveFaces) {
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    const GLenum faces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                             GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                             GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
    for (int f = 0; f < 6; ++f) {
        const std::vector<uint8_t> texels = ReadTexture(faces[f], 512, 512, GL_RGB);
        const char* expected = f % 2 == 0 ? textrightdata : textleftdata;
        EXPECT_EQ(std::memcmp(texels.data(), expected, texels.size()), 0) << "face " << f;
    }
}
