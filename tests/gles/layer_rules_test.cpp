// The shader layer's rules against arithmetic done by hand: the matrix
// operations and stacks and glGet of the matrices, the eye-space reflection
// vector, the lit colour of one vertex, the fog factor, the flat-shading
// vertex of a quad and the alpha test. Those that draw run on an OpenGL ES
// 3.0 context (this binary's own, made with the shader renderer) and read
// the pixels back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gles/matrix.h"
#include "gles/per_vertex.h"
#include "host/headless/egl_context.h"
#include "util/gl.h"

namespace {
constexpr int kSize = 32;

class GlesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(context_.Create(kSize, kSize, &error, Renderer::Gles)) << error;
        ASSERT_EQ(vgl::CurrentRenderer(), Renderer::Gles);
    }
    void TearDown() override { context_.Destroy(); }

private:
    EglContext context_;
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GlesEnvironment);

// The RGBA pixel at (x, y), GL's bottom row first.
std::vector<int> Pixel(int x, int y) {
    unsigned char rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Identity matrices, a black cleared screen, no depth test: a quad over
// the whole screen at z = `z` in eye space under an orthographic-like
// projection drawn by the caller.
void FreshScreen() {
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}
}  // namespace

// Each operation on a point, worked out by hand.
TEST(LayerRules, MatrixOperationsMoveAPointAsOpenGLDoes) {
    struct Case {
        const char* what;
        Matrix4 matrix;
        float point[3], expected[3];
    };
    const Case cases[] = {
        {"translate (1, 2, 3)", Translation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
        {"scale (2, -1, 3)", Scaling(2, -1, 3), {1, 1, 1}, {2, -1, 3}},
        {"rotate 90 about z: x goes to y", Rotation(90, 0, 0, 1), {1, 0, 0}, {0, 1, 0}},
        {"rotate 90 about x: y goes to z", Rotation(90, 1, 0, 0), {0, 1, 0}, {0, 0, 1}},
        {"rotate 180 about (0, 2, 0), an axis not of unit length", Rotation(180, 0, 2, 0), {1, 0, 0}, {-1, 0, 0}},
        // Each call multiplies on the right: translate then scale scales first.
        {"translate (1, 0, 0) then scale 2", Multiply(Translation(1, 0, 0), Scaling(2, 2, 2)), {1, 1, 1}, {3, 2, 2}},
        // Eye at (0, 0, 5) looking at the origin, y up: a translation by -5 in z.
        {"look at the origin from (0, 0, 5)", LookAt(0, 0, 5, 0, 0, 0, 0, 1, 0), {1, 2, 0}, {1, 2, -5}},
        // Eye at the origin looking down +x: +x is -z in eye space, +z is +x.
        {"look down +x", LookAt(0, 0, 0, 1, 0, 0, 0, 1, 0), {2, 0, 3}, {3, 0, -2}},
    };
    for (const Case& c : cases) {
        float out[3], w = 0;
        TransformPoint(c.matrix, c.point, out, &w);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-6f) << c.what << ", coordinate " << i;
        EXPECT_FLOAT_EQ(w, 1.0f) << c.what;
    }
    // gluPerspective(90, 2, 1, 3): f = cot 45 = 1, so 1/2, 1,
    // (3 + 1)/(1 - 3) = -2, 2 * 3 * 1/(1 - 3) = -3 and -1.
    const Matrix4 p = Perspective(90, 2, 1, 3);
    const float expected[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(p.m[i], expected[i], 1e-6f) << "perspective element " << i;
}

// Through the GL calls: the stack keeps what was pushed, glGet reads the
// matrices the layer holds, and the matrix mode is reported.
TEST(LayerRules, TheMatrixStackAndGlGet) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glPushMatrix();
    glScalef(2, 2, 2);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const float scaled[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], scaled[i]) << "pushed, element " << i;
    glPopMatrix();
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const float translated[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], translated[i]) << "popped, element " << i;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90, 2, 1, 3);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 0.5f);
    EXPECT_FLOAT_EQ(m[14], -3.0f);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// r = u - 2 n (n . u), u the unit vector from the eye to the vertex.
TEST(LayerRules, TheReflectionVector) {
    struct Case {
        float eye[3], normal[3], expected[3];
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 0, -2}, {0, 0, 1}, {0, 0, 1}},    // head on: straight back
        {{1, 0, -1}, {0, 1, 0}, {h, 0, -h}},   // grazing a floor seen level: unchanged
        {{0, -1, -1}, {0, 1, 0}, {0, h, -h}},  // looking down at a floor: up and on
    };
    for (const Case& c : cases) {
        float r[3];
        ReflectionVector(c.eye, c.normal, r);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r[i], c.expected[i], 1e-6f) << "coordinate " << i;
    }
}

// One vertex at the origin facing +z, lit from (0, 0, 10) with the default
// material (ambient 0.2, diffuse 0.8) and light ambient 0.2, diffuse 0.8:
// 0.2 x 0.2 (the scene's ambient) + 0.2 x 0.2 + 1 x 0.8 x 0.8 = 0.72; alpha
// the material's diffuse alpha. Facing away, only the ambient parts: 0.08.
TEST(LayerRules, TheLitColourOfOneVertex) {
    LightingModel model;
    for (int i = 0; i < 3; ++i) model.lightambient[i] = 0.2f, model.lightdiffuse[i] = 0.8f;
    model.lightposition[0] = 0, model.lightposition[1] = 0, model.lightposition[2] = 10;
    model.directional = false;
    model.materialdiffuse[3] = 0.4f;
    const float eye[3] = {0, 0, 0}, facing[3] = {0, 0, 1}, away[3] = {0, 0, -1};
    float colour[4];
    LightVertex(model, eye, facing, colour);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(colour[i], 0.72f, 1e-6f);
    EXPECT_FLOAT_EQ(colour[3], 0.4f);
    LightVertex(model, eye, away, colour);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(colour[i], 0.08f, 1e-6f);
}

// Linear fog from 10 to 100 on a white quad at eye depth 55: f = (100 - 55)
// / 90 = 0.5, so half white on black fog: 127.5, read as 127 or 128.
// Before the fog starts the quad is white; past its end, black.
TEST(LayerRules, TheLinearFogFactor) {
    struct Case {
        float depth;
        int low, high;
    };
    for (const Case c : {Case{55, 127, 128}, Case{5, 255, 255}, Case{200, 0, 0}}) {
        FreshScreen();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // w = 1 - z and a clip depth of 0: any depth is in view, and a quad
        // d + 1 wide at depth d fills the screen.
        const GLfloat project[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 1};
        glLoadMatrixf(project);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 10);
        glFogf(GL_FOG_END, 100);
        const GLfloat black[4] = {0, 0, 0, 0};
        glFogfv(GL_FOG_COLOR, black);
        glColor4f(1, 1, 1, 1);
        const float e = c.depth + 1;
        glBegin(GL_QUADS);
        glVertex3f(-e, -e, -c.depth);
        glVertex3f(e, -e, -c.depth);
        glVertex3f(e, e, -c.depth);
        glVertex3f(-e, e, -c.depth);
        glEnd();
        const std::vector<int> p = Pixel(kSize / 2, kSize / 2);
        EXPECT_GE(p[0], c.low) << "depth " << c.depth;
        EXPECT_LE(p[0], c.high) << "depth " << c.depth;
        glDisable(GL_FOG);
    }
}

// A flat-shaded quad takes the colour of its fourth vertex, as OpenGL 1.x
// gives a quad; both of its triangles do.
TEST(LayerRules, AFlatQuadTakesItsLastVertexsColour) {
    FreshScreen();
    glShadeModel(GL_FLAT);
    glBegin(GL_QUADS);
    glColor4f(1, 0, 0, 1);
    glVertex3f(-1, -1, 0);
    glColor4f(0, 1, 0, 1);
    glVertex3f(1, -1, 0);
    glColor4f(0, 0, 1, 1);
    glVertex3f(1, 1, 0);
    glColor4f(1, 1, 0, 1);
    glVertex3f(-1, 1, 0);
    glEnd();
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{28, 28}, std::pair{28, 4}, std::pair{4, 28}})
        EXPECT_EQ(Pixel(x, y), (std::vector<int>{255, 255, 0, 255})) << "at " << x << ", " << y;
    glShadeModel(GL_SMOOTH);
}

// GL_GREATER 0.5: a fragment of alpha 0.4 is dropped, one of 0.6 kept.
TEST(LayerRules, TheAlphaTest) {
    FreshScreen();
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    const auto quad = [](float x0, float x1, float alpha) {
        glColor4f(1, 1, 1, alpha);
        glBegin(GL_QUADS);
        glVertex3f(x0, -1, 0);
        glVertex3f(x1, -1, 0);
        glVertex3f(x1, 1, 0);
        glVertex3f(x0, 1, 0);
        glEnd();
    };
    quad(-1, 0, 0.4f);  // the left half
    quad(0, 1, 0.6f);   // the right half
    EXPECT_EQ(Pixel(8, 16)[0], 0) << "alpha 0.4 is not greater than 0.5";
    EXPECT_EQ(Pixel(24, 16)[0], 255) << "alpha 0.6 is";
    glDisable(GL_ALPHA_TEST);
}
