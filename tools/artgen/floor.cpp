// The circuit-board floor tile: a glowing cyan chip in the centre, lavender
// pins on its four sides, violet traces fanning out with right-angle bends to
// bracket pads at the edges, a few resistors; the rest pure black. It holds no
// pure black outside the background and no key green.
#include <algorithm>
#include <cmath>
#include <functional>

#include "canvas.h"
#include "pictures.h"

namespace {
const Rgb kPin = {152, 147, 201};
const Rgb kViolet = {150, 78, 212};
const Rgb kDarkPurple = {66, 22, 98};
constexpr int kSize = 512;
constexpr int kChipLo = 184, kChipHi = 327;
constexpr int kPinsPerSide = 12;

// Plots in the frame of the top side, turned by `turn` quarter turns about the
// tile's centre, so that one routine draws all four sides.
using Plot = std::function<void(int, int, Rgb)>;

void Rect(const Plot& plot, int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) plot(x, y, c);
}

// A trace of the given width from a pin at column px up to row turny, across
// to column tx, then up to a bracket pad at the top edge. Traces of one fan
// never cross: the outer ones turn nearest the chip.
void Trace(const Plot& plot, int px, int turny, int tx, int width, Rgb c, bool resistor) {
    const int pinend = kChipLo - 9;
    Rect(plot, px, pinend, px + width - 1, turny, c);
    Rect(plot, std::min(px, tx), turny, std::max(px, tx) + width - 1, turny + width - 1, c);
    Rect(plot, tx, turny, tx + width - 1, 8, c);
    // The pad: a square bracket opening towards the edge.
    Rect(plot, tx - 3, 6, tx + width + 2, 7, c);
    Rect(plot, tx - 3, 2, tx - 2, 7, c);
    Rect(plot, tx + width + 1, 2, tx + width + 2, 7, c);
    if (resistor) {
        const int ry = (turny + 8) / 2;
        Rect(plot, tx - 2, ry - 6, tx + width + 1, ry + 6, kPin);
        Rect(plot, tx - 2, ry - 2, tx + width + 1, ry + 2, Mix(kViolet, kPin, 0.3f));
    }
}

void DrawSide(const Plot& plot, Random& random) {
    // Pins 3 texels wide, 8 long, on the chip's top edge.
    int pinx[kPinsPerSide];
    for (int i = 0; i < kPinsPerSide; ++i) {
        pinx[i] = kChipLo + 6 + 11 * i;
        Rect(plot, pinx[i], kChipLo - 8, pinx[i] + 2, kChipLo - 1, kPin);
    }
    // Left half fans out to the left, right half to the right, over columns
    // 96 to 416 so that the corners stay free for the neighbouring sides.
    for (int i = 0; i < kPinsPerSide; ++i) {
        const bool left = i < kPinsPerSide / 2;
        const int rank = left ? i : kPinsPerSide - 1 - i;  // 0 = outermost
        const int spread = 96 + rank * 15 + random.Int(0, 4);
        const int tx = left ? spread : kSize - 1 - spread;
        const int turny = kChipLo - 16 - 9 * rank;
        const int width = random.Int(1, 2);
        const Rgb colour = Mix(kViolet, kDarkPurple, random.Unit());
        Trace(plot, pinx[i] + 1, turny, tx, width, colour, random.Int(0, 4) == 0);
    }
    // A short trace across the corner region, with a resistor on it.
    const int cy = random.Int(30, 55);
    const Rgb colour = Mix(kViolet, kDarkPurple, random.Unit());
    Rect(plot, 8, cy, 60, cy + 1, colour);
    Rect(plot, 60, cy, 61, cy + 25, colour);
    Rect(plot, 2, cy - 3, 7, cy - 2, colour);
    Rect(plot, 2, cy + 3, 7, cy + 4, colour);
    Rect(plot, 2, cy - 3, 3, cy + 4, colour);
    Rect(plot, 30, cy - 3, 40, cy + 4, kPin);
}
}  // namespace

Bytes DrawFloor() {
    Canvas canvas(kSize, kSize, {0, 0, 0});
    // The chip: palest in the middle, bright cyan towards its rim.
    const float centre = (kChipLo + kChipHi) / 2.0f, half = (kChipHi - kChipLo + 1) / 2.0f;
    for (int y = kChipLo; y <= kChipHi; ++y) {
        for (int x = kChipLo; x <= kChipHi; ++x) {
            const float d = std::fmax(std::fabs(x - centre), std::fabs(y - centre)) / half;
            const float r = std::hypot(x - centre, y - centre) / (half * 1.4142f);
            canvas.At(x, y) = Mix({192, 255, 255}, {116, 249, 255}, std::fmin(1.0f, 0.5f * d * d + 0.6f * r));
        }
    }
    Random random(7);
    for (int turn = 0; turn < 4; ++turn) {
        Plot plot = [&canvas, turn](int x, int y, Rgb c) {
            int u = x, v = y;
            for (int k = 0; k < turn; ++k) {  // a quarter turn about the centre
                const int t = u;
                u = kSize - 1 - v;
                v = t;
            }
            canvas.Set(u, v, c);
        };
        DrawSide(plot, random);
    }
    return canvas.Bytes();
}
