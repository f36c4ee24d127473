/*
 * Two conservative screen questions about tile-local geometry, computed in double precision:
 * whether a box lies wholly outside the view volume, and which ordering-grid cells a set of points
 * may touch. MakeClipTransform turns the projection and view into one matrix, and ToClip uses it
 * to move a point to its tile, mirror it if asked, and project it. OutsideView and ScreenCells
 * both go through ToClip, and every tolerance widens their answers.
 */
#include "scene/screen_bounds.h"

#include <algorithm>
#include <cmath>

ClipTransform MakeClipTransform(const float projection[16], const float view[16]) {
    ClipTransform clip{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            // Column-major entry (r, c) is the sum over k of projection(r, k) times view(k, c).
            for (int k = 0; k < 4; ++k) sum += double(projection[k * 4 + r]) * double(view[c * 4 + k]);
            clip.m[c * 4 + r] = sum;
        }
    return clip;
}

void BoxCorners(const Box& box, float corners[8][3]) {
    for (int corner = 0; corner < 8; ++corner)
        for (int axis = 0; axis < 3; ++axis) corners[corner][axis] = (corner >> axis) & 1 ? box.hi[axis] : box.lo[axis];
}

void ToClip(const ClipTransform& clip, const float point[3], int a, int b, bool mirrored, double q[4]) {
    const double p[3] = {double(point[0]) + 7.0 * a, mirrored ? -double(point[1]) : double(point[1]),
                         double(point[2]) + 7.0 * b};
    const double* m = clip.m;
    for (int r = 0; r < 4; ++r) q[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}

bool OutsideView(const ClipTransform& clip, const Box& box, int a, int b) {
    float corners[8][3];
    BoxCorners(box, corners);
    // A plane rejects the box only if every corner lies beyond it, so each flag starts true and
    // any corner inside clears it.
    bool outside[6] = {true, true, true, true, true, true};
    for (const float* corner : corners) {
        double q[4];
        ToClip(clip, corner, a, b, false, q);
        const double w = q[3];
        for (int axis = 0; axis < 3; ++axis) {
            const double margin = 1e-4 * (std::fabs(q[axis]) + std::fabs(w)) + 1e-6;
            // The negated test clears the flag for a NaN coordinate too, so a NaN never rejects a
            // box.
            if (!(q[axis] < -w - margin)) outside[2 * axis] = false;
            if (!(q[axis] > w + margin)) outside[2 * axis + 1] = false;
        }
    }
    for (bool o : outside)
        if (o) return true;
    return false;
}

bool ScreenCells(const ClipTransform& clip, const Screen& screen, const float (*points)[3], int count, bool mirrored,
                 int a, int b, OrderedDraw* draw) {
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    bool bounded = screen.width > 0.0 && screen.height > 0.0;
    for (int k = 0; k < count && bounded; ++k) {
        double q[4];
        ToClip(clip, points[k], a, b, mirrored, q);
        // Within half a unit of the eye's plane (or behind it) the window
        // position runs off to infinity: no bound.
        if (!(q[3] > 0.5)) {
            bounded = false;
            break;
        }
        const double window[2] = {screen.x + (q[0] / q[3] + 1.0) * 0.5 * screen.width,
                                  screen.y + (q[1] / q[3] + 1.0) * 0.5 * screen.height};
        if (!std::isfinite(window[0]) || !std::isfinite(window[1])) {
            bounded = false;
            break;
        }
        for (int axis = 0; axis < 2; ++axis) {
            lo[axis] = std::min(lo[axis], window[axis]);
            hi[axis] = std::max(hi[axis], window[axis]);
        }
    }
    int cells[2][2] = {{0, kOrderGridCells - 1}, {0, kOrderGridCells - 1}};
    if (bounded) {
        const double origin[2] = {screen.x, screen.y}, size[2] = {screen.width, screen.height};
        for (int axis = 0; axis < 2; ++axis) {
            const double first =
                (lo[axis] - 1.0 - 1e-4 * std::fabs(lo[axis]) - origin[axis]) / size[axis] * kOrderGridCells;
            const double last =
                (hi[axis] + 1.0 + 1e-4 * std::fabs(hi[axis]) - origin[axis]) / size[axis] * kOrderGridCells;
            // With no points lo stays 1e300, first lands past the grid, and the call returns
            // false.
            if (last < 0.0 || first >= kOrderGridCells) return false;
            cells[axis][0] = first <= 0.0 ? 0 : int(first);
            cells[axis][1] = last >= kOrderGridCells - 1 ? kOrderGridCells - 1 : int(last);
        }
    }
    draw->x0 = uint8_t(cells[0][0]);
    draw->x1 = uint8_t(cells[0][1]);
    draw->y0 = uint8_t(cells[1][0]);
    draw->y1 = uint8_t(cells[1][1]);
    return true;
}
