// The director on a test clock and a real GL context. In the smiley scene a
// step draws exactly one number (the chance roll), so the generator's
// position tells how many steps a call made.
#include <gtest/gtest.h>

#include <random>

#include "assets/texture.h"
#include "scene/director.h"
#include "scene/world.h"
#include "support/oracle.h"
#include "support/test_host.h"
#include "support/world_model.h"
#include "util/gl.h"
#include "util/rand.h"

namespace {
bool Hit(uint32_t y) { return OracleRand(y, 0, 1000) == 0; }

// A seed whose next `count` chance rolls hit exactly at `hitat` (-1: never).
uint32_t SeedForRolls(int count, int hitat = -1) {
    return FindSeed([=](std::mt19937& s) {
        for (int i = 0; i < count; ++i)
            if (Hit(s()) != (i == hitat)) return false;
        return true;
    });
}

// Draws made since the generator was seeded with `seed`.
int DrawsSince(uint32_t seed) {
    std::mt19937 oracle(seed);
    const uint32_t next = genrand_int32();
    for (int n = 0; n < 100000; ++n)
        if (oracle() == next) return n;
    return -1;
}

void EnterSmileyScene(uint32_t from, uint32_t lag, uint32_t seed) {
    init_genrand(seed);
    state = 3;
    state_i = 0;
    lasttick = from;
    testclock = from + lag;
    presented.clear();
}
}  // namespace

TEST(Director, StepsUntilNoMoreThanTenMillisecondsBehind) {
    struct Case {
        uint32_t lag;
        int steps;
    };
    const Case cases[] = {{0, 0}, {10, 0}, {11, 1}, {20, 1}, {35, 3}, {10010, 1000}};
    const uint32_t seed = SeedForRolls(1000);
    for (const Case& c : cases) {
        EnterSmileyScene(5000, c.lag, seed);
        DrawScene();
        EXPECT_EQ(DrawsSince(seed), c.steps) << "lag " << c.lag;
        EXPECT_EQ(lasttick, 5000u + 10u * uint32_t(c.steps)) << "lag " << c.lag;
        EXPECT_EQ(state, 3);
        EXPECT_EQ(presented.size(), 1u);
    }
}

TEST(Director, CatchesUpAtMostTenSecondsAndDropsTheRest) {
    struct Case {
        uint32_t lag;
        uint32_t left;  // the lag after the call
    };
    // Without the bound, 10011 ms would be 1001 steps leaving 1 ms; the
    // dropped backlog keeps that phase.
    const Case cases[] = {{10011, 1}, {10020, 10}, {3600000, 10}, {0x7FFFFFFFu, 7}};
    const uint32_t seed = SeedForRolls(1000);
    for (const Case& c : cases) {
        EnterSmileyScene(100, c.lag, seed);
        DrawScene();
        EXPECT_EQ(DrawsSince(seed), kMaxCatchUpSteps) << "lag " << c.lag;
        EXPECT_EQ(testclock - lasttick, c.left) << "lag " << c.lag;
        EXPECT_EQ(presented.size(), 1u);
    }
}

TEST(Director, TheClockMayWrapAround) {
    const uint32_t seed = SeedForRolls(3);
    EnterSmileyScene(0xFFFFFFF0u, 35, seed);
    DrawScene();
    EXPECT_EQ(DrawsSince(seed), 3);
    EXPECT_EQ(lasttick, 0x0000000Eu);
}

TEST(Director, AHitDuringCatchUpStillRunsTheRemainingSteps) {
    const uint32_t seed = SeedForRolls(3, 1);
    EnterSmileyScene(0, 35, seed);
    DrawScene();
    EXPECT_EQ(DrawsSince(seed), 3);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(state_i, 0);
    // The frame is still a smiley frame, and the fade waits for the next call.
    ASSERT_EQ(presented.size(), 1u);
    DrawScene();
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[1].state, 0);
    EXPECT_EQ(presented[1].state_i, 1);
    // That fade is drawn with the smiley's texture still on and bound.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), smileytexture);
}

TEST(Director, FiveFadeFramesThenTheSceneInTheSameCall) {
    const float expectedalpha[5] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    state = 2;
    state_i = 0;
    lasttick = testclock = 0;
    presented.clear();
    for (int k = 0; k < 5; ++k) {
        DrawScene();
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[3], expectedalpha[k]);
        EXPECT_EQ(presented[size_t(k)].state_i, k + 1);
    }
    ASSERT_EQ(presented.size(), 6u) << "the fifth call also draws the first smiley frame";
    EXPECT_EQ(presented[4].state, 2);
    EXPECT_EQ(presented[5].state, 3);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_SMOOTH);
}

TEST(Director, TowerSceneSetUpLoadsFogLightAndProjection) {
    state = 0;
    state_i = 4;
    lasttick = testclock = 0;
    presented.clear();
    DrawScene();
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(state, 1);
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_LINEAR);
    GLfloat start = 0, end = 0, position[4];
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    EXPECT_EQ(start, 10.0f);
    EXPECT_EQ(end, 100.0f);
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);  // in eye coordinates
    EXPECT_EQ(position[0], -1.5f);
    EXPECT_EQ(position[2], -400.0f);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const double f = 1.0 / std::tan(22.5 * 3.14159265358979 / 180.0);  // 45 degrees vertical
    EXPECT_NEAR(projection[5], f, 1e-5);
    EXPECT_NEAR(projection[0], f * kTestHeight / kTestWidth, 1e-5);
}

TEST(Director, AHitInTheTowerSceneStillDrawsItsFrameThenTheFirstFade) {
    // Ten seconds of catch-up hits in about two runs of five; try seeds until
    // one does.
    for (uint32_t seed = 1; seed < 100; ++seed) {
        init_genrand(seed);
        state = 1;
        state_i = 0;
        lasttick = 0;
        testclock = 10000;
        presented.clear();
        DrawScene();
        if (state == 1) continue;
        ASSERT_EQ(presented.size(), 2u);
        EXPECT_EQ(presented[0].state, 2);
        EXPECT_EQ(presented[0].state_i, 0);
        EXPECT_EQ(presented[1].state_i, 1);
        EXPECT_EQ(lasttick, 9990u) << "every step of the backlog still ran";
        return;
    }
    FAIL() << "no chance roll hit in 99 ten-second catch-ups";
}

TEST(Director, EachSceneStepsOnlyItsOwnObjects) {
    const Camera camerabefore = camera;
    const Smiley smileybefore = smileys[0];
    EnterSmileyScene(0, 500, SeedForRolls(50));
    DrawScene();
    EXPECT_EQ(camera.targetZ, camerabefore.targetZ);
    EXPECT_NE(smileys[0].angleX, smileybefore.angleX);

    const Smiley smileyafter = smileys[0];
    init_genrand(3);
    state = 1;
    holdscene = true;
    lasttick = 0;
    testclock = 500;
    DrawScene();
    holdscene = false;
    EXPECT_EQ(smileys[0].angleX, smileyafter.angleX);
    EXPECT_NE(camera.targetZ, camerabefore.targetZ);
}

// A clock that jumps by three hours in the tower scene: the call catches up
// at most 1000 steps, and from there on, through scenes and fades, every
// frame's state and the generator's position are what the independent model
// says.
TEST(Director, AfterAStallOfHoursTheModelAgreesOnWhatFollows) {
    const uint32_t seed = 2024, from = 1000;
    init_genrand(seed);
    holdscene = false;
    state = 1;
    state_i = 5;
    lasttick = from;
    WorldModel model(seed, 1, 5, from);
    uint32_t tick = from + 3u * 3600u * 1000u;
    int changes = 0, last = 1;
    for (int call = 0; call < 3000; ++call, tick += 20) {
        testclock = tick;
        presented.clear();
        DrawScene();
        const std::vector<ModelFrame> frames = model.Timer(tick);
        ASSERT_EQ(presented.size(), frames.size()) << "call " << call;
        for (size_t f = 0; f < frames.size(); ++f) {
            ASSERT_EQ(presented[f].state, frames[f].state) << "call " << call;
            ASSERT_EQ(presented[f].state_i, frames[f].state_i) << "call " << call;
            if (presented[f].state != last) ++changes, last = presented[f].state;
        }
        ASSERT_EQ(lasttick, model.lasttick()) << "call " << call;
        if (call == 0) {
            EXPECT_LE(uint32_t(tick - lasttick), 10u) << "the backlog is dropped";
        }
    }
    std::mt19937 stream(seed);
    stream.discard(static_cast<unsigned long long>(model.draws()));
    EXPECT_EQ(genrand_int32(), stream()) << "the generator is where the model's is";
    EXPECT_GE(model.draws(), 1000LL * 1600) << "the catch-up stepped the towers 1000 times";
    EXPECT_GT(changes, 3) << "the run must cross scenes to prove much";
}

// The fade after the smiley scene is drawn with the smiley's texturing still
// on: its white quad is modulated by the bound texture. With a one-texel red
// texture bound in its place, the first fade frame over black background
// turns it to one fifth red (255 x 0.2 = 51), not grey.
TEST(Director, TheFadeAfterTheSmileysIsTintedByTheBoundTexture) {
    // In through the last fade frame, so that the smiley scene is set up
    // (projection and all); its one step's roll hits.
    init_genrand(SeedForRolls(1, 0));
    state = 2;
    state_i = 4;
    lasttick = 0;
    testclock = 15;
    DrawScene();
    ASSERT_EQ(state, 0);
    const std::vector<uint8_t> before = ReadPixels();
    ASSERT_EQ(before[0] + before[1] + before[2], 0) << "the corner is background";
    GLuint red = 0;
    const uint8_t texel[4] = {255, 0, 0, 255};
    glGenTextures(1, &red);
    glBindTexture(GL_TEXTURE_2D, red);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    DrawScene();
    const std::vector<uint8_t> after = ReadPixels();
    EXPECT_NEAR(after[0], 51, 1);
    EXPECT_EQ(after[1], 0) << "green stays black: the quad was tinted";
    EXPECT_EQ(after[2], 0);
    glDeleteTextures(1, &red);
    glBindTexture(GL_TEXTURE_2D, smileytexture);
}
