// canvas: the small raster kit the art generator draws with: an RGB float
// canvas, a deterministic random source and the conversions to raw bytes.
// Nothing here reads the clock or the environment, so every build draws the
// same bytes.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

struct Rgb {
    float r, g, b;
};

inline Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb Add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

struct Canvas {
    int width, height;
    std::vector<Rgb> texels;  // row 0 first, the top of the picture

    Canvas(int w, int h, Rgb fill) : width(w), height(h), texels(size_t(w) * size_t(h), fill) {}
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb& At(int x, int y) { return texels[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgb& At(int x, int y) const { return texels[size_t(y) * size_t(width) + size_t(x)]; }
    void Set(int x, int y, Rgb c) {
        if (Inside(x, y)) At(x, y) = c;
    }
    void FillRect(int x0, int y0, int x1, int y1, Rgb c) {  // inclusive corners
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, c);
    }
    // Rounded to whole bytes, 3 a texel.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        out.reserve(texels.size() * 3);
        for (const Rgb& c : texels) {
            for (float v : {c.r, c.g, c.b}) out.push_back(uint8_t(std::lround(std::fmin(255.0f, std::fmax(0.0f, v)))));
        }
        return out;
    }
};

// xorshift64*: small, fast, and the same everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return uint32_t((s_ * 2685821657736338717ull) >> 32);
    }
    int Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }  // inclusive
    float Unit() { return float(Next() >> 8) / 16777216.0f; }                   // [0, 1)

private:
    uint64_t s_;
};

// Separable box blur with the given radius in texels, edges clamped.
void BoxBlur(Canvas& canvas, int radius);
