// The draw routines on the real context: the state each leaves behind, the
// vertices and texture coordinates it sends, and what a panel shows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "assets/images.h"
#include "assets/texture.h"
#include "objects/electron.h"
#include "objects/smiley.h"
#include "objects/zideza.h"
#include "support/feedback.h"
#include "support/test_host.h"
#include "util/gl.h"
#include "util/rand.h"

namespace {
GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

Zideza QuietTower() {
    init_genrand(42);
    Zideza tower;
    tower.garbageside = 2;
    return tower;
}

void ExpectEnabled(std::initializer_list<GLenum> on, std::initializer_list<GLenum> off) {
    for (GLenum cap : on) EXPECT_TRUE(glIsEnabled(cap)) << std::hex << cap;
    for (GLenum cap : off) EXPECT_FALSE(glIsEnabled(cap)) << std::hex << cap;
}
}  // namespace

TEST(TowerDraw, LeavesLightingAndAlphaTestOnAndTheRestOff) {
    const Zideza tower = QuietTower();
    for (bool mirrored : {false, true}) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_FOG);
        glEnable(GL_DEPTH_TEST);
        tower.Draw(mirrored);
        ExpectEnabled({GL_LIGHTING, GL_ALPHA_TEST},
                      {GL_BLEND, GL_DEPTH_TEST, GL_FOG, GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S,
                       GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R});
        EXPECT_EQ(Integer(GL_ALPHA_TEST_FUNC), GL_GREATER);
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(text3)) << "the last panel's texture";
        GLfloat material[4];
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, material);
        EXPECT_EQ(material[3], mirrored ? 0.5f : 0.2f);
        EXPECT_EQ(material[2], 5.0f);
        GLfloat modelview[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        EXPECT_EQ(modelview[5], mirrored ? -1.0f : 1.0f) << "the mirror scale stays on the matrix";
        // The drawing uses the context's default cube map: it binds no
        // cube-map object (looked at before anything here binds one).
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_CUBE_MAP), 0) << "a cube-map object was bound";
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TowerDraw, TheReflectionIsTheTowerMirroredInTheFloor) {
    const Zideza tower = QuietTower();
    const std::vector<CapturedVertex> upright = CaptureVertices([&] { tower.Draw(false); });
    const std::vector<CapturedVertex> mirrored = CaptureVertices([&] { tower.Draw(true); });
    ASSERT_FALSE(upright.empty());
    ASSERT_EQ(upright.size(), mirrored.size());
    float lowest = 0.0f;
    for (size_t i = 0; i < upright.size(); ++i) {
        EXPECT_NEAR(mirrored[i].x, upright[i].x, 1e-4f);
        EXPECT_NEAR(mirrored[i].y, -upright[i].y, 1e-4f);
        EXPECT_NEAR(mirrored[i].z, upright[i].z, 1e-4f);
        lowest = std::fmin(lowest, mirrored[i].y);
    }
    EXPECT_NEAR(lowest, -5.0f, 1e-4f);
}

TEST(TowerDraw, PanelsReadLeftToRightFromOutsideAndScrollDown) {
    // Seen from outside each face, s grows to the viewer's right and t runs
    // from the offset at the top edge to offset + 1 at the bottom.
    Zideza tower = QuietTower();
    const float offsets[4] = {0.0f, 0.25f, -0.5f, 0.75f};
    for (int side = 0; side < 4; ++side) tower.textascroll[side] = offsets[side];
    glDisable(GL_LIGHTING);
    const std::vector<CapturedVertex> vertices = CaptureVertices([&] { tower.DrawTextA(); });
    int checked = 0;
    for (const CapturedVertex& v : vertices) {
        int side;
        float s;
        if (std::fabs(v.x + 1.0001f) < 2e-5f) side = 0, s = v.z;
        else if (std::fabs(v.z + 1.0001f) < 2e-5f) side = 1, s = 1.0f - v.x;
        else if (std::fabs(v.z - 1.0001f) < 2e-5f) side = 2, s = v.x;
        else if (std::fabs(v.x - 1.0001f) < 2e-5f) side = 3, s = 1.0f - v.z;
        else {
            ADD_FAILURE() << "a DrawTextA vertex off every panel plane";
            continue;
        }
        EXPECT_NEAR(v.s, s, 1e-4f) << "side " << side;
        EXPECT_NEAR(v.t, offsets[side] + (5.0f - v.y), 1e-4f) << "side " << side;
        EXPECT_TRUE(v.y > 3.999f && v.y < 5.001f);
        ++checked;
    }
    EXPECT_GE(checked, 16);
}

TEST(TowerDraw, APanelShowsOneHeightOfItsPictureFromItsOffset) {
    // Looking straight at the +Z face's lower band, with one screen row per
    // texel row: the top rows show the picture from row offset * 512 on,
    // wrapping; lighting, blending and alpha test off so texels show as they are.
    struct Case {
        float offset;
        int toprow;
    };
    const Case cases[] = {{0.0f, 0}, {1.0f, 0}, {2.0f, 0}, {-3.0f, 0}, {0.5f, 256}, {-0.5f, 256},
                          {0.25f, 128}, {1.25f, 128}, {-0.25f, 384}};
    Zideza tower = QuietTower();
    tower.text2choice[2] = 1;  // text1
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 1.0, 1.0 - kTestHeight / 512.0, 1.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glColor4f(1, 1, 1, 1);
    const auto* picture = reinterpret_cast<const uint8_t*>(texttext1data);
    for (const Case& c : cases) {
        tower.text2scroll[2] = c.offset;
        glClear(GL_COLOR_BUFFER_BIT);
        tower.DrawText2();
        const std::vector<uint8_t> pixels = ReadPixels();
        int wrong = 0;
        for (int j = 0; j < kTestHeight; ++j) {           // screen rows from the top
            const int row = (c.toprow + j) % 512;          // picture row
            const uint8_t* line = &pixels[size_t(kTestHeight - 1 - j) * kTestWidth * 4];
            for (int i = 0; i < kTestWidth; ++i) {
                const uint8_t* texel = &picture[(size_t(row) * 512 + size_t(8 * i + 4)) * 3];
                if (line[4 * i] != texel[0] || line[4 * i + 1] != texel[1] || line[4 * i + 2] != texel[2]) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "offset " << c.offset;
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

TEST(FloorDraw, TurnsTheImageByQuarterTurnsAndLeavesTheElectronsTheirState) {
    Zideza tower = QuietTower();
    for (int rotation = 0; rotation < 4; ++rotation) {
        tower.floorrotation = int8_t(rotation);
        for (bool usealpha : {false, true}) {
            const std::vector<CapturedVertex> vertices = CaptureVertices([&] { tower.DrawFloor(usealpha); });
            ASSERT_GE(vertices.size(), 4u);
            for (const CapturedVertex& v : vertices) {
                const float u = (v.x + 3.5f) / 7.0f, w = (v.z + 3.5f) / 7.0f;
                // 3 lays it straight; each of 0, 1, 2 turns the previous by a quarter.
                const float expected[4][2] = {{w, 1 - u}, {1 - u, 1 - w}, {1 - w, u}, {u, w}};
                EXPECT_NEAR(v.s, expected[rotation][0], 1e-4f) << rotation;
                EXPECT_NEAR(v.t, expected[rotation][1], 1e-4f) << rotation;
                EXPECT_NEAR(v.y, -0.0001f, 2e-5f);
            }
            ExpectEnabled({GL_FOG, GL_TEXTURE_2D, GL_BLEND, GL_ALPHA_TEST}, {GL_LIGHTING, GL_DEPTH_TEST});
            EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
            EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
            EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(usealpha ? floortexturealpha : floortexture));
        }
    }
}

TEST(ElectronDraw, LeadsWithTheImagesTopEdgeAndBlendsByItsAlpha) {
    init_genrand(1);
    Electron electron;
    // The leading edge of each heading: +x, +z, -x, -z.
    const float lead[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int heading = 0; heading < 4; ++heading) {
        electron.direction = heading;
        glBlendFunc(GL_ONE, GL_ZERO);
        const std::vector<CapturedVertex> vertices = CaptureVertices([&] { electron.Draw(); });
        ASSERT_GE(vertices.size(), 4u);
        for (const CapturedVertex& v : vertices) {
            const float along = v.x * lead[heading][0] + v.z * lead[heading][1];  // -0.5 trailing .. 0.5 leading
            EXPECT_NEAR(v.t, 0.5f - along, 1e-4f) << "heading " << heading;
        }
        EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
        EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(electrontexture));
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "no call may be rejected";
}

TEST(SmileyDraw, LeavesLightingAndTexturingOnAndFogOff) {
    init_genrand(1);
    const Smiley smiley;
    glEnable(GL_FOG);
    glMatrixMode(GL_PROJECTION);  // the smiley must select the model-view matrix itself
    glPushMatrix();
    glLoadIdentity();
    smiley.Draw();
    ExpectEnabled({GL_LIGHTING, GL_TEXTURE_2D}, {GL_FOG});
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(smileytexture));
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_EQ(projection[12], 0.0f) << "the smiley's translation went onto the projection";
    EXPECT_EQ(projection[14], 0.0f) << "the smiley's translation went onto the projection";
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

namespace {
// The side plane a captured panel vertex lies on (the panels sit 0.0001
// outside the body), with its across coordinate; -1 if none.
int PanelSide(const CapturedVertex& v, float* across) {
    if (std::fabs(v.x + 1.0001f) < 2e-5f) return *across = v.z, 0;
    if (std::fabs(v.z + 1.0001f) < 2e-5f) return *across = v.x, 1;
    if (std::fabs(v.z - 1.0001f) < 2e-5f) return *across = v.x, 2;
    if (std::fabs(v.x - 1.0001f) < 2e-5f) return *across = v.z, 3;
    return -1;
}
}  // namespace

// The small text3 panels: across 0.5 to 1 on every side, at a height that
// differs by side (2 to 2.5 on sides 0 and 1, 1 to 1.5 on side 2, 3 to 3.5
// on side 3).
TEST(TowerDraw, Text3PanelsSitAtTheirSidesHeights) {
    const Zideza tower = QuietTower();
    glDisable(GL_LIGHTING);
    const std::vector<CapturedVertex> vertices = CaptureVertices([&] { tower.DrawText3(); });
    const float bottom[4] = {2.0f, 2.0f, 1.0f, 3.0f};
    int perside[4] = {0, 0, 0, 0};
    for (const CapturedVertex& v : vertices) {
        float across = 0;
        const int side = PanelSide(v, &across);
        ASSERT_GE(side, 0) << "a vertex off every side";
        ++perside[side];
        EXPECT_TRUE(std::fabs(across - 0.5f) < 1e-4f || std::fabs(across - 1.0f) < 1e-4f) << "side " << side;
        EXPECT_TRUE(std::fabs(v.y - bottom[side]) < 1e-4f || std::fabs(v.y - bottom[side] - 0.5f) < 1e-4f)
            << "side " << side << " y " << v.y;
    }
    // Feedback returns each quad as two triangles: six vertices.
    for (int side = 0; side < 4; ++side) EXPECT_EQ(perside[side], 6) << "one quad on side " << side;
}

TEST(TowerDraw, TheGarbagePanelIsOnItsSideOnly) {
    for (int8_t garbageside = 0; garbageside < 4; ++garbageside) {
        Zideza tower = QuietTower();
        tower.garbageside = garbageside;
        glDisable(GL_LIGHTING);
        const std::vector<CapturedVertex> vertices = CaptureVertices([&] { tower.DrawGarbage(); });
        ASSERT_EQ(vertices.size(), 6u) << "one quad (two triangles) for side " << int(garbageside);
        for (const CapturedVertex& v : vertices) {
            float across = 0;
            EXPECT_EQ(PanelSide(v, &across), garbageside);
            EXPECT_NEAR(std::fabs(across), 0.5f, 1e-4f);
            EXPECT_TRUE(std::fabs(v.y - 2.0f) < 1e-4f || std::fabs(v.y - 4.0f) < 1e-4f) << v.y;
        }
    }
}

// A nonzero choice shows text1, zero shows text2; the panels go out side
// by side from 0 to 3, so the last side's choice is the texture left bound.
TEST(TowerDraw, AChoiceOfOnePicksText1AndZeroText2) {
    struct Case {
        int choice;
        const GLuint* texture;
    };
    const Case cases[] = {{1, &text1}, {0, &text2}};
    for (const Case& c : cases) {
        Zideza tower = QuietTower();
        for (int side = 0; side < 4; ++side) tower.textachoice[side] = tower.text2choice[side] = 1 - c.choice;
        tower.textachoice[3] = tower.text2choice[3] = c.choice;
        tower.DrawTextA();
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(*c.texture)) << "DrawTextA, choice " << c.choice;
        tower.DrawText2();
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(*c.texture)) << "DrawText2, choice " << c.choice;
    }
}
