// The 2D loaders stage each texture as RGBA in one heap buffer, freed as soon
// as the upload returns. When a buffer cannot be had the texture is skipped:
// its name stays 0, and binding 0 later selects the default texture.
#include "assets/texture.h"

#include <cstdlib>
#include <initializer_list>

#include "assets/images.h"

GLuint smileytexture = 0;
GLuint floortexture = 0;
GLuint floortexturealpha = 0;
GLuint garbage = 0;
GLuint text1 = 0;
GLuint text2 = 0;
GLuint text3 = 0;
GLuint electrontexture = 0;

namespace {
enum class AlphaRule { BlackKey, GreenKey, Image };

unsigned char KeyAlpha(AlphaRule rule, unsigned char r, unsigned char g, unsigned char b) {
    if (rule == AlphaRule::BlackKey) return (r == 0 && g == 0 && b == 0) ? 0 : 255;
    if (r == 0 && g == 255 && b == 0) return 0;
    if (r == 0 && g == 0 && b == 0) return 240;
    return 50;
}

GLuint Load2D(const char* pixels, const char* alpha, AlphaRule rule, GLint filter, int width, int height) {
    const size_t texels = size_t(width) * size_t(height);
    auto* staging = static_cast<unsigned char*>(std::malloc(texels * 4));
    if (staging == nullptr) return 0;
    const auto* rgb = reinterpret_cast<const unsigned char*>(pixels);
    for (size_t k = 0; k < texels; ++k) {
        const unsigned char r = rgb[3 * k], g = rgb[3 * k + 1], b = rgb[3 * k + 2];
        staging[4 * k] = r;
        staging[4 * k + 1] = g;
        staging[4 * k + 2] = b;
        staging[4 * k + 3] = rule == AlphaRule::Image ? static_cast<unsigned char>(alpha[k]) : KeyAlpha(rule, r, g, b);
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, staging);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    std::free(staging);
    return name;
}
}  // namespace

GLuint LoadTextureRAW(const char* pixels, int width, int height) {
    return Load2D(pixels, nullptr, AlphaRule::BlackKey, GL_NEAREST, width, height);
}

GLuint LoadTextureRAWAlpha(const char* pixels, int width, int height) {
    return Load2D(pixels, nullptr, AlphaRule::GreenKey, GL_NEAREST, width, height);
}

GLuint LoadTextureRAWElectron(const char* pixels, const char* alpha, int width, int height) {
    return Load2D(pixels, alpha, AlphaRule::Image, GL_LINEAR, width, height);
}

void LoadCubeMapFace(unsigned int face, const char* pixels, int width, int height) {
    // The embedded picture already has the layout GL wants (RGB rows of
    // 1,536 bytes, a multiple of the unpack alignment of 4): no copy needed.
    glTexImage2D(GLenum(face), 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

void LoadTextures() {
    smileytexture = LoadTextureRAW(textsmileydata, 256, 128);
    floortexture = LoadTextureRAW(textfloordata, 512, 512);
    floortexturealpha = LoadTextureRAWAlpha(textfloordata, 512, 512);
    garbage = LoadTextureRAWAlpha(textgarbagedata, 512, 1024);
    text1 = LoadTextureRAWAlpha(texttext1data, 512, 512);
    text2 = LoadTextureRAWAlpha(texttext2data, 512, 512);
    text3 = LoadTextureRAWAlpha(texttext3data, 256, 512);
    electrontexture = LoadTextureRAWElectron(textelectrondata, textelectronalphadata, 128, 128);
    // Positive faces show the mirrored picture, negative ones the original.
    LoadCubeMapFace(GL_TEXTURE_CUBE_MAP_POSITIVE_X, textrightdata, 512, 512);
    LoadCubeMapFace(GL_TEXTURE_CUBE_MAP_NEGATIVE_X, textleftdata, 512, 512);
    LoadCubeMapFace(GL_TEXTURE_CUBE_MAP_POSITIVE_Y, textrightdata, 512, 512);
    LoadCubeMapFace(GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, textleftdata, 512, 512);
    LoadCubeMapFace(GL_TEXTURE_CUBE_MAP_POSITIVE_Z, textrightdata, 512, 512);
    LoadCubeMapFace(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, textleftdata, 512, 512);
}

bool TexturesLoaded() {
    for (GLuint name : {smileytexture, floortexture, floortexturealpha, garbage, text1, text2, text3, electrontexture})
        if (name == 0) return false;
    return true;
}
