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

#include "gles/gl_layer.h"
#include "gles/matrix.h"
#include "gles/per_vertex.h"
#include "gles/texture_atlas.h"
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
    // Scale (2, 3, 4), then translate (1, 1, 1): the translation is scaled,
    // and the scale comes after the (1, 2, 3) already there.
    glScalef(2, 3, 4);
    glTranslatef(1, 1, 1);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const float both[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 3, 5, 7, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], both[i]) << "scaled and translated, element " << i;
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
// (No specular part: the default material's specular colour is black.)
TEST(LayerRules, TheLitColourOfOneVertex) {
    LightingModel model;
    for (int i = 0; i < 3; ++i) model.lightambient[i] = 0.2f, model.lightdiffuse[i] = 0.8f;
    model.lightposition[0] = 0, model.lightposition[1] = 0, model.lightposition[2] = 10;
    model.directional = false;
    model.materialdiffuse[3] = 0.4f;
    const float eye[3] = {0, 0, 0}, facing[3] = {0, 0, 1}, away[3] = {0, 0, -1};
    float colour[4];
    LightVertex(Terms(model), eye, facing, colour);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(colour[i], 0.72f, 1e-6f);
    EXPECT_FLOAT_EQ(colour[3], 0.4f);
    LightVertex(Terms(model), eye, away, colour);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(colour[i], 0.08f, 1e-6f);
    // With a specular material 0.5, light specular 0.5 and shininess 2, the
    // normal (0, 0.6, 0.8): n.L = 0.8, so diffuse 0.8 x 0.8 x 0.8 = 0.512;
    // h = (0, 0, 1), n.h = 0.8, 0.8^2 x 0.5 x 0.5 = 0.16; with the ambient
    // 0.08, 0.752.
    for (int i = 0; i < 3; ++i) model.materialspecular[i] = 0.5f, model.lightspecular[i] = 0.5f;
    model.shininess = 2;
    const float tilted[3] = {0, 0.6f, 0.8f};
    LightVertex(Terms(model), eye, tilted, colour);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(colour[i], 0.752f, 1e-6f);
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

// The alpha test GL_GREATER 0 rejects a fragment of alpha 0. Where that
// fragment would change nothing (blending by its alpha, no depth test) the
// pixel stays black either way; where it would change the pixel or the
// depth buffer, it must be rejected: a white alpha-0 quad over black, then
// (for the depth case) a red quad behind it. Each case first draws under
// the first case's state, so that the change to its own counts too.
TEST(LayerRules, TheAlphaTestKeepsAlphaZeroFromChangingAnything) {
    struct Case {
        const char* what;
        bool blend, depth;
        GLenum source, destination;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"blending by alpha, no depth test: nothing to change", true, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, {0, 0, 0}},
        {"blending off: the white would be written", false, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, {0, 0, 0}},
        {"adding the source: the white would be added", true, false, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, {0, 0, 0}},
        {"with the depth test: the red behind must show", true, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, {255, 0, 0}},
    };
    const auto quad = [](float z, float r, float g, float b, float a) {
        glColor4f(r, g, b, a);
        glBegin(GL_QUADS);
        glVertex3f(-1, -1, z);
        glVertex3f(1, -1, z);
        glVertex3f(1, 1, z);
        glVertex3f(-1, 1, z);
        glEnd();
    };
    for (const Case& c : cases) {
        FreshScreen();
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        quad(-0.5f, 1, 1, 1, 0);
        glBlendFunc(c.source, c.destination);
        if (!c.blend) glDisable(GL_BLEND);
        if (c.depth) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
        }
        quad(-0.5f, 1, 1, 1, 0);  // near: depth 0.25
        if (c.depth) quad(0.5f, 1, 0, 0, 1);  // behind: depth 0.75
        std::vector<int> p = Pixel(16, 16);
        p.pop_back();
        EXPECT_EQ(p, c.expected) << c.what;
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_ONE, GL_ZERO);
    }
}

namespace {
// An RGBA texture made through the layer, its filters nearest or linear.
GLuint MakeTexture(int width, int height, const std::vector<unsigned char>& rgb, GLint filter) {
    std::vector<unsigned char> rgba;
    for (size_t k = 0; k + 2 < rgb.size(); k += 3) rgba.insert(rgba.end(), {rgb[k], rgb[k + 1], rgb[k + 2], 255});
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return name;
}

// A textured quad from screen x0 to x1 (-1 to 1 is the whole screen), over
// the full height, with texture coordinates s0..s1 across and t0..t1 up.
void TexturedQuad(float x0, float x1, float s0, float s1, float t0, float t1) {
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex3f(x0, -1, 0);
    glTexCoord2f(s1, t0);
    glVertex3f(x1, -1, 0);
    glTexCoord2f(s1, t1);
    glVertex3f(x1, 1, 0);
    glTexCoord2f(s0, t1);
    glVertex3f(x0, 1, 0);
    glEnd();
}

// A fresh layer, so that the textures made next are the first it sees.
void FreshLayer() {
    std::string error;
    ASSERT_TRUE(vgl::UseRenderer(Renderer::Gles, &error)) << error;
    FreshScreen();
    glEnable(GL_TEXTURE_2D);
}

std::vector<int> Rgb(int x, int y) {
    std::vector<int> p = Pixel(x, y);
    p.pop_back();
    return p;
}
}  // namespace

// Two nearest-sampled textures, drawn one after the other in one draw call
// (they share the atlas). A 4x2 texture on the left half with s from -1 to
// 1 and t from 0 to 1: pixel x's centre has s = -1 + (x + 0.5) / 8, y's
// t = (y + 0.5) / 32; with repeat the texel is floor(fract(s) * 4),
// floor(fract(t) * 2). A 2x2 texture on the right half with s from 0 to 1
// and t from -0.5 to 0.5: s = (x - 15.5) / 16, t = -0.5 + (y + 0.5) / 32.
TEST(LayerRules, NearestTexturesRepeatAndShareADrawCall) {
    FreshLayer();
    const GLuint wide = MakeTexture(4, 2,
                                    {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0,             // row 0 (t near 0)
                                     0, 255, 255, 255, 0, 255, 255, 255, 255, 128, 128, 128},  // row 1
                                    GL_NEAREST);
    const GLuint small = MakeTexture(2, 2, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, GL_NEAREST);
    const unsigned long drawsbefore = gles::DrawCalls();
    glBindTexture(GL_TEXTURE_2D, wide);
    TexturedQuad(-1, 0, -1, 1, 0, 1);
    glBindTexture(GL_TEXTURE_2D, small);
    TexturedQuad(0, 1, 0, 1, -0.5f, 0.5f);
    struct Case {
        int x, y;
        std::vector<int> expected;
        const char* why;
    };
    const Case cases[] = {
        {1, 4, {255, 0, 0}, "s -0.8125 repeats to 0.1875: texel 0; t 0.14: row 0"},
        {5, 4, {0, 0, 255}, "s -0.3125 repeats to 0.6875: texel 2"},
        {9, 24, {0, 255, 255}, "s 0.1875: texel 0; t 0.77: row 1"},
        {14, 24, {128, 128, 128}, "s 0.8125: texel 3"},
        {18, 4, {70, 80, 90}, "s 0.156: texel 0; t -0.36 repeats to 0.64: row 1"},
        {29, 4, {100, 110, 120}, "s 0.844: texel 1; row 1"},
        {29, 28, {40, 50, 60}, "t 0.39: row 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Rgb(c.x, c.y), c.expected) << c.why;
    EXPECT_EQ(gles::DrawCalls() - drawsbefore, 1u) << "a change between nearest textures ends no draw call";
    glDisable(GL_TEXTURE_2D);
}

// A 2x1 texture, black then white, across the whole screen (s from 0 to
// 1): nearest, pixel 16 (s = 16.5 / 32 = 0.516) is white; linear, it is
// the mix at u = 2s - 0.5 = 0.53: 0.53 x 255 = 135.5. A texture made linear is
// sampled linearly from the start; one made nearest and then set to linear
// keeps its picture. A new picture of the same or of another size shows.
TEST(LayerRules, TexturesKeepTheirFiltersAndPictures) {
    FreshLayer();
    const std::vector<unsigned char> blackwhite = {0, 0, 0, 255, 255, 255};
    const GLuint linear = MakeTexture(2, 1, blackwhite, GL_LINEAR);
    const GLuint turned = MakeTexture(2, 1, blackwhite, GL_NEAREST);
    const GLuint redrawn = MakeTexture(2, 1, blackwhite, GL_NEAREST);
    const auto draw = [](GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        TexturedQuad(-1, 1, 0, 1, 0, 1);
    };
    const auto between = [](const std::vector<int>& pixel, int low, int high) {
        return pixel[0] >= low && pixel[0] <= high && pixel[1] == pixel[0] && pixel[2] == pixel[0];
    };
    draw(linear);
    EXPECT_TRUE(between(Rgb(16, 16), 134, 137)) << Rgb(16, 16)[0] << ": a linear texture is filtered";
    draw(turned);
    EXPECT_EQ(Rgb(16, 16), (std::vector<int>{255, 255, 255})) << "nearest: white";
    ASSERT_GE(gles::AtlasSlot(turned), 0) << "the nearest texture should lie in the atlas";
    // Two texels over 32 pixels are magnified: the magnification filter
    // alone decides.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    draw(turned);
    EXPECT_TRUE(between(Rgb(16, 16), 134, 137)) << Rgb(16, 16)[0] << ": set to linear, the same picture filtered";
    // Pixel 1: s = 0.047, u = -0.41: with repeat, texel 1 (white) weighs
    // 0.41 across the edge: 103.6.
    EXPECT_TRUE(between(Rgb(1, 16), 102, 105)) << Rgb(1, 16)[0] << ": filtered with repeat across the edge";

    glBindTexture(GL_TEXTURE_2D, redrawn);
    const unsigned char redgreen[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, redgreen);
    draw(redrawn);
    EXPECT_EQ(Rgb(8, 16), (std::vector<int>{255, 0, 0})) << "the new picture, same size: s 0.27, texel 0";
    EXPECT_EQ(Rgb(24, 16), (std::vector<int>{0, 255, 0})) << "s 0.77, texel 1";
    const unsigned char four[16] = {0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, four);
    draw(redrawn);
    EXPECT_EQ(Rgb(4, 16), (std::vector<int>{0, 0, 255})) << "4 texels: s 0.14, texel 0";
    EXPECT_EQ(Rgb(20, 16), (std::vector<int>{0, 255, 0})) << "s 0.64, texel 2";
    glDisable(GL_TEXTURE_2D);
}

// The atlas's packing, worked by hand. Tallest first, each where its
// bottom is lowest: 2x2 at (0, 0), 2x2 at (2, 0), 4x1 on top at (0, 2) in
// a 4x3 atlas; an 8x1 picture does not fit a limit of 4 and is left out.
// The scene's seven pictures, each with its one-texel frame (514x1026,
// four 514x514, 258x514, 258x130): 2048 wide, the first row holds the tall
// one, two squares, the 258x514 and the 258x130 does not fit (2058); the
// last two squares go on the squares (y 514), the 258x130 on the 258x514's
// neighbour... at (1542, 514): 2048x1028. 1024 wide needs 3082 rows and
// 4096 wide 1026: more texels.
TEST(LayerRules, TheAtlasPacking) {
    int width = 0, height = 0;
    const std::vector<gles::AtlasRect> small =
        gles::PackAtlas({{0, 0, 2, 2}, {0, 0, 4, 1}, {0, 0, 2, 2}, {0, 0, 8, 1}}, 4, &width, &height);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    const std::vector<std::vector<int>> expected = {{0, 0, 2, 2}, {0, 2, 4, 1}, {2, 0, 2, 2}, {0, 0, 0, 0}};
    for (size_t k = 0; k < small.size(); ++k)
        EXPECT_EQ((std::vector<int>{small[k].x, small[k].y, small[k].width, small[k].height}), expected[k]) << "picture " << k;
    gles::PackAtlas({{0, 0, 514, 514}, {0, 0, 514, 514}, {0, 0, 514, 1026}, {0, 0, 514, 514}, {0, 0, 514, 514},
                     {0, 0, 258, 514}, {0, 0, 258, 130}},
                    16384, &width, &height);
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 1028);
}
