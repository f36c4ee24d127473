// The program's icon: a glowing glass tower with lit read-out rows, standing
// on the violet lines of the circuit floor that run to the horizon, with a
// faint reflection below it and one electron, on a dark rounded tile. It is
// drawn anew at each size from the same shapes, with lines never thinner
// than one pixel and the small details left out where they would only blur,
// so that 16 pixels still show a bright tower on a dark tile over lines.
// Coordinates are fractions of the icon's side: u to the right, v down.
#include <algorithm>
#include <array>
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace {
struct Point {
    float u, v;
};

constexpr float kHorizon = 0.60f;  // where the floor meets the sky
const Rgb kViolet = {150, 78, 212};
const Rgb kEdge = {175, 248, 255};

float SegmentDistance(Point p, Point a, Point b) {
    const float du = b.u - a.u, dv = b.v - a.v;
    const float t = std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / (du * du + dv * dv), 0.0f, 1.0f);
    return std::hypot(p.u - (a.u + t * du), p.v - (a.v + t * dv));
}

// Inside a convex quadrilateral given clockwise on screen (v down).
bool InsideQuad(Point p, const std::array<Point, 4>& q) {
    for (size_t i = 0; i < 4; ++i) {
        const Point a = q[i], b = q[(i + 1) % 4];
        if ((b.u - a.u) * (p.v - a.v) - (b.v - a.v) * (p.u - a.u) < 0.0f) return false;
    }
    return true;
}

// The rounded tile, with a margin of a 32nd of the side from 32 pixels up
// (the small sizes need every pixel).
bool InsideTile(Point p, int size) {
    const float margin = size >= 32 ? std::round(size / 32.0f) / float(size) : 0.0f;
    const float radius = 0.19f;
    const float lo = margin + radius, hi = 1.0f - margin - radius;
    const float du = std::fmax(0.0f, std::fmax(lo - p.u, p.u - hi));
    const float dv = std::fmax(0.0f, std::fmax(lo - p.v, p.v - hi));
    return p.u >= margin && p.u <= 1.0f - margin && p.v >= margin && p.v <= 1.0f - margin &&
           du * du + dv * dv <= radius * radius;
}

class IconPainter {
public:
    // The tower's front face and how far its side and top recede (up and
    // right), its edges on pixel centres so that a one-pixel outline is one
    // crisp column or row at every size.
    explicit IconPainter(int size)
        : pixel_(1.0f / float(size)), detailed_(size >= 32), left_(Snap(0.36f, size)), right_(Snap(0.60f, size)),
          top_(Snap(0.14f, size)), base_(Snap(0.70f, size)), depthu_(Snap(0.10f, size) - 0.5f * pixel_),
          depthv_(0.5f * pixel_ - Snap(0.05f, size)) {
        // The read-out rows: dashes of random lengths, the same at every size.
        Random random(11);
        for (Row& row : rows_) {
            float u = left_ + 0.03f;
            row.count = 0;
            while (row.count < row.dashes.size()) {
                const float length = 0.02f + 0.04f * random.Unit();
                if (u + length > right_ - 0.03f) break;
                row.dashes[row.count++] = {u, u + length};
                u += length + 0.012f + 0.02f * random.Unit();
            }
        }
    }

    Rgb Shade(Point p) const {
        Rgb c = p.v < kHorizon ? Mix({5, 7, 22}, {16, 30, 70}, p.v / kHorizon) : Rgb{3, 3, 10};
        if (p.v >= kHorizon) c = Add(c, Floor(p));
        c = Add(c, Glow(p));
        c = Tower(p, c);
        return c;
    }

private:
    struct Row {
        std::array<std::array<float, 2>, 8> dashes;
        size_t count;
    };

    static float Snap(float fraction, int size) { return (std::floor(fraction * float(size)) + 0.5f) / float(size); }

    // Lines at least a pixel wide: thinner ones would only grey the tile.
    float Width(float fraction) const { return std::fmax(pixel_, fraction); }

    // The floor's lines run to a vanishing point over the tower's foot and
    // fade towards the horizon; the reflection of the tower lies over them.
    Rgb Floor(Point p) const {
        const float depth = (p.v - kHorizon) / (1.0f - kHorizon);  // 0 at the horizon, 1 at the bottom
        const Point vanish = {0.5f, kHorizon};
        float line = 0.0f;
        const int spokes = detailed_ ? 3 : 2;
        for (int k = -spokes; k <= spokes; ++k) {
            const Point bottom = {0.5f + float(k) * (detailed_ ? 0.34f : 0.5f), 1.0f};
            if (SegmentDistance(p, vanish, bottom) <= Width(0.012f) * 0.5f) line = 1.0f;
        }
        const std::array<float, 4> rungs = {0.14f, 0.34f, 0.62f, 0.95f};
        for (size_t i = detailed_ ? 0 : 1; i < rungs.size(); i += detailed_ ? 1 : 2) {
            if (std::fabs(depth - rungs[i]) * (1.0f - kHorizon) <= Width(0.011f) * 0.5f) line = 1.0f;
        }
        Rgb c = Scale(kViolet, line * (0.25f + 0.75f * depth));
        // The reflection: the front face upside down, dimming away from the foot.
        const float below = p.v - base_;
        if (below >= 0.0f && p.u >= left_ && p.u <= right_ && below <= 0.22f)
            c = Add(c, Scale({40, 130, 200}, 0.35f * (1.0f - below / 0.22f)));
        // One electron on the floor, a spark with a halo.
        if (detailed_) {
            const float d = std::hypot(p.u - 0.2f, p.v - (kHorizon + (1.0f - kHorizon) * 0.62f));
            if (d <= Width(0.022f)) return {225, 252, 255};
            c = Add(c, Scale({60, 170, 255}, 0.9f * std::exp(-d / 0.025f)));
        }
        return c;
    }

    // A cyan halo about the tower, strongest at its foot.
    Rgb Glow(Point p) const {
        const float du = std::fmax(0.0f, std::fmax(left_ - p.u, p.u - (right_ + depthu_)));
        const float dv = std::fmax(0.0f, std::fmax(top_ + depthv_ - p.v, p.v - base_));
        const float d = std::hypot(du, dv);
        const float foot = 1.0f - std::fabs(p.v - base_) * 1.5f;
        const float strength = detailed_ ? 1.0f : 0.5f;  // a small tile has no room for a halo
        return Scale({30, 120, 230}, strength * std::exp(-d / 0.07f) * (0.35f + 0.45f * std::fmax(0.0f, foot)));
    }

    Rgb Tower(Point p, Rgb behind) const {
        const Point fl = {left_, top_}, fr = {right_, top_}, bl = {left_, base_}, br = {right_, base_};
        const Point tr = {right_ + depthu_, top_ + depthv_}, tl = {left_ + depthu_, top_ + depthv_};
        const Point sb = {right_ + depthu_, base_ + depthv_};
        const float edge = Width(0.018f) * 0.5f;
        // The outline: every edge a viewer of a glass box would see lit.
        const std::array<std::array<Point, 2>, 8> edges = {{{fl, fr}, {fl, bl}, {fr, br}, {bl, br}, {fl, tl}, {tl, tr},
                                                            {fr, tr}, {tr, sb}}};
        for (const auto& e : edges)
            if (SegmentDistance(p, e[0], e[1]) <= edge) return kEdge;
        if (InsideQuad(p, {fl, tl, tr, fr})) return Mix(behind, {110, 215, 250}, 0.85f);
        if (InsideQuad(p, {fr, tr, sb, br})) return Mix(behind, {20, 70, 150}, 0.7f);
        if (p.u < left_ || p.u > right_ || p.v < top_ || p.v > base_) return behind;
        // The front: translucent glass, lighter at the top, with read-out rows.
        Rgb glass = Mix(behind, Mix({40, 150, 215}, {20, 80, 160}, (p.v - top_) / (base_ - top_)), 0.75f);
        if (Lit(p)) glass = Mix(glass, {200, 255, 235}, 0.85f);
        return glass;
    }

    // The read-out rows on the front: dashes where there is room for them,
    // plain bars of one pixel at the small sizes.
    bool Lit(Point p) const {
        const float first = detailed_ ? top_ + 0.06f : top_ + 2.0f * pixel_;
        const float step = detailed_ ? 0.06f : 2.0f * pixel_;
        const float thickness = Width(0.016f) * 0.5f;
        for (size_t i = 0; i < rows_.size(); ++i) {
            const float v = first + step * float(i);
            if (v > base_ - (detailed_ ? 0.05f : 1.5f * pixel_)) break;
            if (std::fabs(p.v - v) > thickness) continue;
            if (!detailed_) return p.u >= left_ + 0.5f * pixel_ && p.u <= right_ - 0.5f * pixel_;
            for (size_t k = 0; k < rows_[i].count; ++k)
                if (p.u >= rows_[i].dashes[k][0] && p.u <= rows_[i].dashes[k][1]) return true;
        }
        return false;
    }

    float pixel_;
    bool detailed_;
    float left_, right_, top_, base_, depthu_, depthv_;
    std::array<Row, 9> rows_;
};
}  // namespace

Bytes DrawIcon(int size) {
    const IconPainter painter(size);
    constexpr int kSamples = 4;  // per pixel and axis: anti-aliased edges
    Bytes rgba(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb sum = {0, 0, 0};
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Point p = {(float(x) + (float(sx) + 0.5f) / kSamples) / float(size),
                                     (float(y) + (float(sy) + 0.5f) / kSamples) / float(size)};
                    if (!InsideTile(p, size)) continue;
                    sum = Add(sum, painter.Shade(p));
                    ++covered;
                }
            }
            uint8_t* out = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            const Rgb c = covered > 0 ? Scale(sum, 1.0f / float(covered)) : Rgb{0, 0, 0};
            int k = 0;
            for (float v : {c.r, c.g, c.b}) out[k++] = uint8_t(std::lround(std::fmin(255.0f, std::fmax(0.0f, v))));
            out[3] = uint8_t(std::lround(255.0f * float(covered) / float(kSamples * kSamples)));
        }
    }
    return rgba;
}
