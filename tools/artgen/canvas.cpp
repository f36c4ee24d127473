/*
 * Blurs a canvas in place with two one-dimensional passes, rows then columns, each texel becoming
 * the mean of 2 × radius + 1 neighbours along its line, with indices past the ends clamped to the
 * edge texel.
 */
#include "canvas.h"

#include <algorithm>

void BoxBlur(Canvas& canvas, int radius) {
    if (radius <= 0) return;
    const float k = 1.0f / float(2 * radius + 1);
    std::vector<Rgb> line;
    for (int pass = 0; pass < 2; ++pass) {
        const bool rows = pass == 0;
        const int n = rows ? canvas.width : canvas.height;
        const int lines = rows ? canvas.height : canvas.width;
        line.resize(size_t(n));
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> Rgb& { return rows ? canvas.At(i, l) : canvas.At(l, i); };
            // The line is copied first so that every average reads unblurred values while the same
            // line is overwritten.
            for (int i = 0; i < n; ++i) line[size_t(i)] = at(i);
            for (int i = 0; i < n; ++i) {
                Rgb sum{0, 0, 0};
                // With radius 2 at i = 0 the window reads indices 0, 0, 0, 1, 2, so the edge texel
                // counts three times.
                for (int d = -radius; d <= radius; ++d) sum = Add(sum, line[size_t(std::clamp(i + d, 0, n - 1))]);
                at(i) = Scale(sum, k);
            }
        }
    }
}
