// texture: turns the embedded pictures into GL textures once, at window
// creation: eight 2D RGBA textures with their alpha rules and one environment
// cube map (the context's default cube-map texture). Depends on GL and images.
#pragma once
#include "util/gl.h"

extern GLuint smileytexture;
extern GLuint floortexture;
extern GLuint floortexturealpha;
extern GLuint garbage;
extern GLuint text1;
extern GLuint text2;
extern GLuint text3;
extern GLuint electrontexture;

// RGB picture, black key: (0, 0, 0) gets alpha 0, every other colour 255.
GLuint LoadTextureRAW(const char* pixels, int width, int height);
// RGB picture, green key: (0, 255, 0) gets 0, (0, 0, 0) 240, the rest 50.
GLuint LoadTextureRAWAlpha(const char* pixels, int width, int height);
// RGB picture with a separate alpha picture of the same size; linear filter.
GLuint LoadTextureRAWElectron(const char* pixels, const char* alpha, int width, int height);
// One RGB face of the default cube map; binds nothing.
void LoadCubeMapFace(unsigned int face, const char* pixels, int width, int height);

void LoadTextures();
// True once LoadTextures has made all eight 2D textures; a loader whose
// staging buffer could not be had leaves its name 0.
bool TexturesLoaded();
