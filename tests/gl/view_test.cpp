// The views the tower scene loads, against matrices worked out by hand, and
// the cube-map check's plain substring rule.
#include <gtest/gtest.h>

#include <cmath>

#include "objects/camera.h"
#include "objects/electron.h"
#include "scene/window_setup.h"
#include "scene/world.h"
#include "util/gl.h"

namespace {
void ModelView(GLfloat m[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, m); }
}  // namespace

// A new camera looks from (3.5, 2, 1) at (3.5, 0, 10) with y up. By hand:
// f = (0, -2, 9) / sqrt(85); s = f x up, normalised, = (-1, 0, 0);
// u = s x f = (0, 9, 2) / sqrt(85). The view's rows are s, u and -f, and its
// translation is those rows times -eye: (3.5, -20 / sqrt(85), 5 / sqrt(85)).
TEST(View, ANewCameraLooksDownTheAisle) {
    const Camera fresh;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    fresh.LoadMatrix();
    GLfloat m[16];
    ModelView(m);
    const float r = std::sqrt(85.0f);
    const float expected[16] = {-1, 0, 0, 0, 0, 9 / r, 2 / r, 0, 0, 2 / r, -9 / r, 0, 3.5f, -20 / r, 5 / r, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6f) << "element " << i;
}

// The electron stands at the camera's look-at point plus its offsets, each
// sum formed in single precision, at its elevation.
TEST(View, AnElectronIsMovedToTheCameraPlusItsOffset) {
    const Camera saved = camera;
    camera.targetX = 3.5f;
    camera.targetZ = 123.4f;
    Electron e;
    e.offsetX = -20.0f;
    e.offsetZ = 7.3f;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    e.TranslateMatrix();
    GLfloat m[16];
    ModelView(m);
    camera = saved;
    EXPECT_EQ(m[12], -16.5f);
    EXPECT_EQ(m[13], 0.0001f);
    EXPECT_EQ(m[14], 123.4f + 7.3f);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[5], 1.0f);
    EXPECT_EQ(m[10], 1.0f);
}

TEST(View, TheCubeMapCheckIsAPlainSubstringSearch) {
    struct Case {
        const char* extensions;
        bool supported;
    };
    const Case cases[] = {
        {"GL_EXT_texture_cube_map", true},
        {"GL_ARB_multitexture GL_EXT_texture_cube_map GL_EXT_fog_coord", true},
        {"GL_EXT_texture_cube_map_array", true},  // a longer name containing it
        {"GL_ARB_texture_cube_map", false},
        {"gl_ext_texture_cube_map", false},
        {"GL_EXT_texture_cube_ma", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CubeMapSupported(c.extensions), c.supported) << (c.extensions ? c.extensions : "(no string)");
}
