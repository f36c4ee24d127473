// images: the ten embedded pictures, raw texels with no header, row 0 the top
// of the picture. Colour images hold 3 bytes a texel (R, G, B), the electron's
// alpha image 1 byte. They are drawn at build time by tools/artgen and linked
// into the program's read-only data.
#pragma once
#include <cstddef>

extern "C" {
extern const char textleftdata[];           // 512 x 512 RGB, the glass picture
extern const char textrightdata[];          // 512 x 512 RGB, its left-right mirror
extern const char textelectrondata[];       // 128 x 128 RGB, spark on black
extern const char textelectronalphadata[];  // 128 x 128 grey, its brightness
extern const char texttext1data[];          // 512 x 512 RGB, read-out on key green
extern const char texttext2data[];          // 512 x 512 RGB
extern const char texttext3data[];          // 256 x 512 RGB, the left half of text1
extern const char textgarbagedata[];        // 512 x 1024 RGB, file-menu labels
extern const char textfloordata[];          // 512 x 512 RGB, circuit board on black
extern const char textsmileydata[];         // 256 x 128 RGB, two faces on white
}

// The table of the ten arrays, for export and checks.
struct EmbeddedImage {
    const char* name;
    const char* pixels;
    int width;
    int height;
    int channels;  // 3 for RGB, 1 for the alpha image
    size_t Bytes() const { return size_t(width) * size_t(height) * size_t(channels); }
};
extern const EmbeddedImage kEmbeddedImages[10];
