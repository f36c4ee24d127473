// The fast frame's bounds helpers, given their inputs directly: boxes behind
// and near the eye, corners exactly on a plane, empty and odd viewports,
// non-finite positions, and aspect ratios the frames' tests do not use.
// Expected values are worked out by hand from the projection's definition.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene/screen_bounds.h"

namespace {
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// gluPerspective's matrix (column-major): f = cot(fovy / 2).
void Perspective(double fovy, double aspect, double znear, double zfar, float m[16]) {
    const double f = 1.0 / std::tan(fovy * M_PI / 360.0);
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    m[0] = float(f / aspect);
    m[5] = float(f);
    m[10] = float((zfar + znear) / (znear - zfar));
    m[11] = -1.0f;
    m[14] = float(2.0 * zfar * znear / (znear - zfar));
}

// The scenes' projection for a viewport, the eye at the origin looking down -z.
ClipTransform SceneClip(const Screen& screen) {
    float projection[16];
    Perspective(45.0, screen.width / screen.height, 0.001, 10000.0, projection);
    return MakeClipTransform(projection, kIdentity);
}
}  // namespace

TEST(ScreenBounds, TheClipTransformIsProjectionTimesView) {
    // Projection doubles, view moves 1 along x: the origin goes to x = 2
    // (moved, then doubled); the other order would give 1.
    const float projection[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    const ClipTransform clip = MakeClipTransform(projection, view);
    const float origin[3] = {0, 0, 0};
    double q[4];
    ToClip(clip, origin, 0, 0, false, q);
    EXPECT_EQ(q[0], 2.0);
    EXPECT_EQ(q[3], 1.0);
    ToClip(clip, origin, 1, -1, false, q);  // tile (1, -1): 7 units on x, -7 on z
    EXPECT_EQ(q[0], 16.0);
    EXPECT_EQ(q[2], -14.0);
}

TEST(ScreenBounds, BoxesAgainstTheViewVolume) {
    const ClipTransform scene = SceneClip({0, 0, 640, 480});
    // With the identity as the clip transform the volume is the cube from
    // -1 to 1 and w = 1: a corner exactly on a plane is inside.
    const ClipTransform cube = MakeClipTransform(kIdentity, kIdentity);
    struct Case {
        const char* what;
        const ClipTransform* clip;
        Box box;
        int a, b;
        bool outside;
    };
    const Case cases[] = {
        {"behind the eye", &scene, {{-1, -1, 1}, {1, 1, 3}}, 0, 0, true},
        {"around the eye", &scene, {{-1, -1, -1}, {1, 1, 1}}, 0, 0, false},
        {"ahead", &scene, {{-1, -1, -10}, {1, 1, -8}}, 0, 0, false},
        {"far right", &scene, {{100, -1, -10}, {102, 1, -8}}, 0, 0, true},
        {"moved right by its tile", &scene, {{-1, -1, -10}, {1, 1, -8}}, 100, 0, true},
        {"a corner on x = w", &cube, {{1, 0, 0}, {2, 0.5f, 0.5f}}, 0, 0, false},
        {"within the rounding margin", &cube, {{1.0001f, 0, 0}, {2, 0.5f, 0.5f}}, 0, 0, false},
        {"beyond the margin", &cube, {{1.001f, 0, 0}, {2, 0.5f, 0.5f}}, 0, 0, true},
        {"a corner on y = -w", &cube, {{0, -2, 0}, {0.5f, -1, 0.5f}}, 0, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(OutsideView(*c.clip, c.box, c.a, c.b), c.outside) << c.what;
}

// A point three quarters across and a quarter up the view lands on the
// border of cells 47 and 48 across, 15 and 16 up (of 64); the pixel of
// margin takes in both, on every viewport wider and taller than 64 pixels,
// whatever its shape or origin.
TEST(ScreenBounds, APointLandsInItsCellsOnEveryShapeOfViewport) {
    const Screen screens[] = {
        {0, 0, 640, 480},     // 4:3
        {0, 0, 480, 640},     // portrait
        {0, 0, 152, 112},     // a preview pane
        {10, 20, 1920, 1080}, // an offset viewport
    };
    for (const Screen& screen : screens) {
        const ClipTransform clip = SceneClip(screen);
        const double f = 1.0 / std::tan(45.0 * M_PI / 360.0), aspect = screen.width / screen.height;
        // At depth 10 the view spans 10 * aspect / f across and 10 / f up
        // from the centre: half of each is the point's offset.
        const float point[1][3] = {{float(0.5 * 10.0 * aspect / f), float(-0.5 * 10.0 / f), -10.0f}};
        OrderedDraw cells{};
        ASSERT_TRUE(ScreenCells(clip, screen, point, 1, false, 0, 0, &cells)) << screen.width << "x" << screen.height;
        EXPECT_EQ(cells.x0, 47) << screen.width << "x" << screen.height;
        EXPECT_EQ(cells.x1, 48) << screen.width << "x" << screen.height;
        EXPECT_EQ(cells.y0, 15) << screen.width << "x" << screen.height;
        EXPECT_EQ(cells.y1, 16) << screen.width << "x" << screen.height;
        // Mirrored, the point goes a quarter down from the top instead.
        ASSERT_TRUE(ScreenCells(clip, screen, point, 1, true, 0, 0, &cells));
        EXPECT_EQ(cells.y0, 47);
        EXPECT_EQ(cells.y1, 48);
        // Three view widths to the right: no pixel on screen.
        const float away[1][3] = {{float(3.0 * 10.0 * aspect / f), 0.0f, -10.0f}};
        EXPECT_FALSE(ScreenCells(clip, screen, away, 1, false, 0, 0, &cells));
    }
}

TEST(ScreenBounds, WithoutABoundTheWholeGridIsTaken) {
    const Screen screen = {0, 0, 640, 480};
    const ClipTransform clip = SceneClip(screen);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Screen screen;
        float point[3];
    };
    const Case cases[] = {
        {"an empty viewport", {0, 0, 640, 0}, {0, 0, -10}},
        {"a point near the eye (w under 0.5)", screen, {0, 0, -0.3f}},
        {"a point behind the eye", screen, {0, 0, 5}},
        {"a point that is not a number", screen, {nan, 0, -10}},
    };
    for (const Case& c : cases) {
        OrderedDraw cells{};
        const float points[1][3] = {{c.point[0], c.point[1], c.point[2]}};
        ASSERT_TRUE(ScreenCells(clip, c.screen, points, 1, false, 0, 0, &cells)) << c.what;
        EXPECT_EQ(cells.x0, 0) << c.what;
        EXPECT_EQ(cells.y0, 0) << c.what;
        EXPECT_EQ(cells.x1, kOrderGridCells - 1) << c.what;
        EXPECT_EQ(cells.y1, kOrderGridCells - 1) << c.what;
    }
}
