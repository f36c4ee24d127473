// The glass picture the tower bodies reflect: a dark, blue-tinted,
// photograph-like view from above of glowing translucent glass blocks. A pale
// blue slab covered in blurred lines of text fills the upper left, a cyan block
// glows at the lower right, a dark floor with violet traces lies between, and
// a thin bright streak crosses near the right edge. Blur and fine grain give
// it the tens of thousands of colours of a photograph.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace {
constexpr int kSize = 512;
const Rgb kBase = {24, 34, 61};

// Smooth value noise in [0, 1] with the given cell size in texels.
class ValueNoise {
public:
    ValueNoise(uint64_t seed, int cell) : cell_(cell) {
        Random random(seed);
        for (float& v : lattice_) v = random.Unit();
    }
    float At(float x, float y) const {
        const float fx = x / cell_, fy = y / cell_;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const float tx = Smooth(fx - ix), ty = Smooth(fy - iy);
        const float a = Lattice(ix, iy), b = Lattice(ix + 1, iy);
        const float c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
        return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
    }

private:
    static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    float Lattice(int x, int y) const { return lattice_[size_t((x & 63) + 64 * (y & 63))]; }
    int cell_;
    float lattice_[64 * 64];
};

// Is (x, y) inside the convex quadrilateral a, b, c, d (either winding)?
bool InQuad(float x, float y, const float q[4][2]) {
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        const float* p = q[i];
        const float* n = q[(i + 1) % 4];
        const float cross = (n[0] - p[0]) * (y - p[1]) - (n[1] - p[1]) * (x - p[0]);
        (cross >= 0 ? positive : negative)++;
    }
    return positive == 4 || negative == 4;
}

void Blend(Canvas& canvas, int x, int y, Rgb c, float alpha) {
    if (canvas.Inside(x, y)) canvas.At(x, y) = Mix(canvas.At(x, y), c, alpha);
}
}  // namespace

Bytes DrawGlass() {
    Canvas canvas(kSize, kSize, kBase);
    const ValueNoise broad(11, 96), medium(12, 24), fine(13, 6);

    // The dark floor, lit unevenly.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float n = broad.At(x, y) * 0.6f + medium.At(x, y) * 0.4f;
            canvas.At(x, y) = Scale(kBase, 0.7f + 0.6f * n);
        }

    // Violet circuit traces on the floor between the blocks.
    Random random(21);
    const Rgb violet = {92, 52, 150};
    for (int t = 0; t < 26; ++t) {
        int x = random.Int(150, 420), y = random.Int(180, 470);
        for (int seg = 0; seg < 4; ++seg) {
            const bool horizontal = (seg + t) % 2 == 0;
            const int length = random.Int(15, 70) * (random.Int(0, 1) ? 1 : -1);
            const int step = length > 0 ? 1 : -1;
            for (int s = 0; s != length; s += step) {
                Blend(canvas, x, y, violet, 0.6f);
                (horizontal ? x : y) += step;
            }
        }
    }

    // The pale glass slab at the upper left: a top face and a darker side
    // face, seen at a slant, covered in lines of small text.
    const float top[4][2] = {{10, 20}, {300, 60}, {250, 250}, {-40, 200}};
    const float side[4][2] = {{-40, 200}, {250, 250}, {240, 300}, {-50, 250}};
    const Rgb pale = {150, 182, 228}, sideblue = {88, 118, 176}, textcolour = {215, 232, 250};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool ontop = InQuad(x, y, top), onside = InQuad(x, y, side);
            if (!ontop && !onside) continue;
            const float shade = 0.55f + 0.3f * medium.At(x + 300, y) + 0.15f * (1.0f - y / 300.0f);
            Blend(canvas, x, y, Scale(onside ? sideblue : pale, shade), 0.78f);
            // Lines of text: short dashes in rows 9 texels apart along the slab.
            if (ontop && (y + x / 7) % 9 < 3 && fine.At(x, y * 3.0f) > 0.45f) Blend(canvas, x, y, textcolour, 0.7f);
        }
    }

    // The cyan block at the lower right, glowing into the floor around it.
    const float block[4][2] = {{350, 330}, {470, 350}, {455, 480}, {330, 455}};
    const Rgb cyan = {70, 215, 235};
    for (int y = 250; y < kSize; ++y) {
        for (int x = 250; x < kSize; ++x) {
            if (InQuad(x, y, block)) {
                Blend(canvas, x, y, Scale(cyan, 0.7f + 0.3f * medium.At(x, y + 500)), 0.85f);
            } else {
                const float d = std::hypot(x - 402.0f, y - 404.0f);
                Blend(canvas, x, y, cyan, std::fmax(0.0f, 0.35f * (1.0f - d / 150.0f)));
            }
        }
    }

    BoxBlur(canvas, 2);  // the text turns into unreadable streaks

    // A thin bright streak near the right edge, with a soft glow.
    for (int y = 0; y < kSize; ++y) {
        const float cx = 478.0f + 0.06f * y;
        for (int x = int(cx) - 6; x <= int(cx) + 6; ++x) {
            const float d = std::fabs(x - cx);
            Blend(canvas, x, y, {225, 240, 255}, std::fmax(0.0f, 0.9f * std::exp(-d * d / 1.5f)));
        }
    }

    // Fine grain, as in a photograph.
    Random grain(31);
    for (Rgb& c : canvas.texels) {
        const float g = (grain.Unit() - 0.5f) * 6.0f;
        c = {c.r + g + (grain.Unit() - 0.5f) * 13.0f, c.g + g + (grain.Unit() - 0.5f) * 16.0f,
             c.b + g + (grain.Unit() - 0.5f) * 20.0f};
    }
    return canvas.Bytes();
}

Bytes MirrorLeftRight(const Bytes& rgb, int width, int height) {
    Bytes mirror(rgb.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                mirror[(size_t(y) * width + x) * 3 + c] = rgb[(size_t(y) * width + (width - 1 - x)) * 3 + c];
    return mirror;
}
