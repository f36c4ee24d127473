// The smiley sheet: two identical olive-gold faces on white, one per 128 x 128
// half, with a black outline, an oval eye, an eye patch with its strap over
// the top of the head, and a smiling mouth. Lines are pure black at their
// core (the black key makes them holes) with dark anti-aliased edges.
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace {
const Rgb kWhite = {255, 255, 255};
const Rgb kGold = {170, 149, 71};
constexpr float kRadius = 32.0f;  // the disc fills columns and rows 32 to 95
constexpr int kSamples = 4;       // per axis, for the anti-aliased edges

float Sq(float v) { return v * v; }

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    float t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Is the point, in face coordinates with the centre at (0, 0) and y down,
// covered by black ink?
bool Ink(float x, float y) {
    const float r = std::hypot(x, y);
    if (r >= kRadius - 3.0f && r <= kRadius) return true;                 // outline
    if (Sq((x + 10.5f) / 4.0f) + Sq((y + 8.0f) / 6.5f) <= 1.0f) return true;  // the open eye
    if (Sq((x - 11.0f) / 7.5f) + Sq((y + 8.5f) / 6.5f) <= 1.0f) return true;  // the patch
    // The strap: from the patch up across the forehead, and out to the side.
    if (r < kRadius && SegmentDistance(x, y, 6.0f, -13.0f, -17.0f, -25.0f) <= 1.4f) return true;
    if (r < kRadius && SegmentDistance(x, y, 17.0f, -10.0f, 30.0f, -12.0f) <= 1.4f) return true;
    // The mouth: a thick arc of the circle of radius 18 about (0, -3), below.
    const float m = std::hypot(x, y + 3.0f);
    if (m >= 16.5f && m <= 19.5f && y + 3.0f > 7.0f) return true;
    return false;
}
}  // namespace

Bytes DrawSmileys() {
    Canvas canvas(256, 128, kWhite);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            int ink = 0, disc = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float fx = float(x) + (sx + 0.5f) / kSamples - 64.0f;
                    const float fy = float(y) + (sy + 0.5f) / kSamples - 64.0f;
                    if (Ink(fx, fy))
                        ++ink;
                    else if (std::hypot(fx, fy) < kRadius)
                        ++disc;
                }
            }
            const int all = kSamples * kSamples;
            // Paper and gold mixed by coverage, then darkened by the ink:
            // only full coverage gives pure black.
            Rgb paper = Mix(kWhite, kGold, disc / float(all - ink > 0 ? all - ink : 1));
            Rgb c = ink == all ? Rgb{0, 0, 0} : Scale(paper, 1.0f - float(ink) / all);
            canvas.At(x, y) = c;
            canvas.At(x + 128, y) = c;
        }
    }
    return canvas.Bytes();
}
