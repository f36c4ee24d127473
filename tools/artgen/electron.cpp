// The electron: a small glowing streak like a falling spark on black, its
// rounded head at row 60 and its point at about row 118 on column 62, pale
// cyan along the axis fading through deep blue into black. Its alpha picture
// is its brightness.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace {
constexpr float kAxis = 62.0f;
constexpr float kHead = 60.0f, kTip = 118.0f;
constexpr float kHeadRadius = 5.0f;
constexpr float kHalo = 6.0f;  // texels of glow outside the streak's edge

// Half-width of the streak at row y: a round head narrowing to a point.
float HalfWidth(float y) {
    if (y < kHead) {
        const float d = kHead - y;
        return d >= kHeadRadius ? 0.0f : std::sqrt(kHeadRadius * kHeadRadius - d * d);
    }
    if (y > kTip) return 0.0f;
    return kHeadRadius * std::pow((kTip - y) / (kTip - kHead), 0.8f);
}

// Brightness 0 to 1 at a texel: full inside the core, falling through the halo.
float Glow(float x, float y) {
    float best = 0.0f;
    // The distance to the shape's edge, searched over nearby rows.
    for (float sy = y - kHalo; sy <= y + kHalo; sy += 0.25f) {
        const float w = HalfWidth(sy);
        if (w <= 0.0f && (sy < kHead - kHeadRadius || sy > kTip)) continue;
        const float dx = std::fmax(0.0f, std::fabs(x - kAxis) - w * 0.35f);
        const float d = std::hypot(dx, y - sy);
        const float core = 1.0f - std::fmin(1.0f, d / (w * 0.65f + kHalo));
        best = std::fmax(best, core);
    }
    // The tail dims towards the point.
    const float along = std::clamp((y - kHead) / (kTip - kHead), 0.0f, 1.0f);
    return best * best * (along > 0.9f ? 1.0f - (along - 0.9f) * 4.0f : 1.0f);
}
}  // namespace

Bytes DrawElectron() {
    Canvas canvas(128, 128, {0, 0, 0});
    const Rgb deepblue = {14, 30, 150}, cyan = {60, 160, 220}, pale = {131, 224, 231};
    for (int y = 49; y < 128; ++y) {
        for (int x = 48; x <= 77; ++x) {
            const float g = Glow(x + 0.5f, y + 0.5f);
            if (g <= 0.02f) continue;
            Rgb c = g < 0.5f ? Mix({0, 0, 0}, deepblue, g / 0.5f)
                             : (g < 0.8f ? Mix(deepblue, cyan, (g - 0.5f) / 0.3f) : Mix(cyan, pale, (g - 0.8f) / 0.2f));
            canvas.At(x, y) = c;
        }
    }
    return canvas.Bytes();
}

Bytes Brightness(const Bytes& rgb) {
    Bytes alpha(rgb.size() / 3);
    for (size_t k = 0; k < alpha.size(); ++k) {
        const double y = 0.299 * rgb[3 * k] + 0.587 * rgb[3 * k + 1] + 0.114 * rgb[3 * k + 2];
        alpha[k] = uint8_t(std::min(197L, std::lround(y)));
    }
    return alpha;
}
