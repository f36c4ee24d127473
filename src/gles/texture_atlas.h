// texture_atlas: the 2D textures sampled nearest with repeat, gathered into
// one texture so that switching between them needs no new draw call. The
// read-out panels change texture with almost every quad; with each texture
// on its own, every bind ended a batch (about 130 of a tower frame's 220
// draw calls).
//
// A texture's level-0 RGBA picture is held on the CPU until the first draw
// after it arrives, because the filters that decide whether it may join
// are set after the picture. Then the held pictures are packed (a skyline,
// tallest first) into one texture on unit 2; those that may not join, or do
// not fit, go to their own texture objects. The fragment shader samples the
// atlas, nearest, at (x, y) + fract(st) * (w, h), with the picture's place
// and size as fractions of the atlas's: OpenGL 1.x's nearest texel with
// repeat, floor(fract(s) * w). The sum may round by a fraction of a texel;
// at the picture's edge that would reach its neighbour, so each picture
// lies in a frame one texel wide that repeats its edge texels.
// (texelFetch with integer arithmetic would need no frame, but costs
// llvmpipe a twentieth more time a pixel.)
#pragma once
#include <vector>

namespace gles {

// The most textures the atlas takes: the shaders hold their rectangles.
constexpr int kAtlasSlots = 16;

// Where a texture lies in the atlas, in texels.
struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Places pictures of the given sizes in a width x height atlas, at most
// `limit` texels a side: the rectangles (width 0 for a picture left out)
// and the atlas's size, as small in area as the skyline finds.
std::vector<AtlasRect> PackAtlas(const std::vector<AtlasRect>& sizes, int limit, int* width, int* height);

// Keeps a copy of a picture for texture `name` until SettleTextures.
void HoldTexture(unsigned name, int width, int height, const void* rgba);
bool TexturesHeld();
// Puts the held pictures for which `joins(name)` is true into a new atlas
// (the first time only: later ones go to their own objects), uploads the
// others to their own objects, and frees the copies. Binds the atlas to
// unit 2 and leaves `unit0` bound on unit 0, the active unit.
void SettleTextures(bool (*joins)(unsigned name), unsigned unit0);
// The texture's slot in the atlas (its rectangle in AtlasRects), or -1.
int AtlasSlot(unsigned name);
// Slot k's place and size as fractions of the atlas's: x, y, width,
// height, four a slot.
const std::vector<float>& AtlasPlaces();
// A new picture for a texture in the atlas: written in place when it has
// the same size (true); otherwise the texture leaves the atlas (false) and
// the caller uploads the picture to its own object.
bool ReplaceInAtlas(unsigned name, int width, int height, const void* rgba);
// Copies a texture out of the atlas into its own object (bound to unit 0,
// then `unit0` again), after which it is sampled as any other.
void LeaveAtlas(unsigned name, unsigned unit0);
// Frees the atlas and the copies while the context is current.
void StopAtlas();
// Forgets the atlas of a lost context without freeing it; the pictures
// join a new atlas as they arrive again.
void ForgetAtlas();

}  // namespace gles
