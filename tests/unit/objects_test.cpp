// Construction and stepping of the world objects, checked against an
// independent model of the generator: each test puts the world's generator
// at a seed whose upcoming outputs make the case happen, and afterwards asks
// the generator for its next output to learn how many draws were made.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "objects/camera.h"
#include "objects/electron.h"
#include "objects/smiley.h"
#include "objects/zideza.h"
#include "support/oracle.h"
#include "util/rand.h"

namespace {
// Seeds the world's generator; returns an oracle stream at the same place.
std::mt19937 SeedBoth(uint32_t seed) {
    init_genrand(seed);
    return std::mt19937(seed);
}
}  // namespace

TEST(Tower, ConstructionDrawsItsElevenValuesInOrder) {
    std::mt19937 oracle = SeedBoth(77);
    const Zideza tower;
    EXPECT_EQ(tower.floorrotation, OracleRand(oracle(), 0, 3));
    EXPECT_EQ(tower.garbageside, OracleRand(oracle(), 0, 3));
    EXPECT_EQ(tower.garbagestream, OracleRand(oracle(), 0, 1) != 0);
    for (int side = 0; side < 4; ++side) EXPECT_EQ(tower.textachoice[side], OracleRand(oracle(), 0, 1));
    for (int side = 0; side < 4; ++side) EXPECT_EQ(tower.text2choice[side], OracleRand(oracle(), 0, 1));
    EXPECT_EQ(genrand_int32(), oracle()) << "not exactly eleven draws";
    EXPECT_EQ(tower.garbagescroll, 0.0f);
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(tower.textascroll[side], 0.0f);
        EXPECT_EQ(tower.text2scroll[side], 0.0f);
        EXPECT_EQ(tower.text3scroll[side], 0.0f);
    }
}

TEST(Tower, EachEventDrawsAndMovesExactlyAsDescribed) {
    // The outputs' roles: r200, then three times r20 with a side after a hit.
    auto hit200 = [](uint32_t y) { return OracleRand(y, 0, 200) == 0; };
    auto hit20 = [](uint32_t y) { return OracleRand(y, 0, 20) == 0; };
    struct Case {
        const char* name;
        int hitat;  // -1 quiet, 0 the garbage roll, 1 to 3 the text bands
        int draws;
    };
    const Case cases[] = {{"quiet", -1, 4}, {"garbage", 0, 4}, {"band A", 1, 5}, {"band 2", 2, 5}, {"band 3", 3, 5}};
    for (const Case& c : cases) {
        const uint32_t seed = FindSeed([&](std::mt19937& s) {
            if (hit200(s()) != (c.hitat == 0)) return false;
            for (int band = 1; band <= 3; ++band) {
                if (hit20(s()) != (c.hitat == band)) return false;
                if (c.hitat == band) s();  // the side
            }
            return true;
        });
        Zideza tower;  // drawn before seeding: its layout does not matter
        tower.garbagestream = false;
        std::mt19937 oracle = SeedBoth(seed);
        tower.Tick();
        for (int i = 0; i < c.draws; ++i) oracle();
        EXPECT_EQ(genrand_int32(), oracle()) << c.name << ": wrong number of draws";

        std::mt19937 replay(seed);
        int side = -1;
        for (int i = 0; i < c.draws; ++i) {
            const uint32_t y = replay();
            if (c.hitat >= 1 && i == c.hitat + 1) side = OracleRand(y, 0, 3);
        }
        EXPECT_EQ(tower.garbagescroll, c.hitat == 0 ? 0.04f : 0.0f) << c.name;
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(tower.textascroll[s], c.hitat == 1 && s == side ? 0.02f : 0.0f) << c.name;
            EXPECT_EQ(tower.text2scroll[s], c.hitat == 2 && s == side ? -0.04f : 0.0f) << c.name;
            EXPECT_EQ(tower.text3scroll[s], c.hitat == 3 && s == side ? -0.04f : 0.0f) << c.name;
        }
    }
}

TEST(Tower, StreamingGarbageRisesEveryStepAndStaysReduced) {
    init_genrand(5);
    Zideza tower;
    tower.garbagestream = true;
    for (int n = 1; n <= 2500; ++n) {
        tower.Tick();
        // The exact reference: n steps of 0.04, reduced to the fractional
        // part, in double. A single-precision step may round by half a unit
        // in the last place of a value below 1 (2^-25), and 0.04f is 8.9e-10
        // short of 0.04, so after n steps the offset may stray by n times
        // their sum and no more.
        const double exact = std::fmod(0.04 * n, 1.0);
        const double bound = n * (std::ldexp(1.0, -25) + 8.95e-10);
        const double gap = std::fabs(double(tower.garbagescroll) - exact);
        ASSERT_LE(std::fmin(gap, 1.0 - gap), bound) << "step " << n;
        ASSERT_GE(tower.garbagescroll, 0.0f);
        ASSERT_LT(tower.garbagescroll, 1.0f);
    }
}

TEST(Tower, OffsetsMoveOnlyInTheirDirection) {
    init_genrand(9);
    Zideza tower;
    for (int n = 0; n < 20000; ++n) {
        const Zideza before = tower;
        tower.Tick();
        for (int s = 0; s < 4; ++s) {
            // Each change is one step, or one step less a whole turn of the picture.
            const float a = tower.textascroll[s] - before.textascroll[s];
            ASSERT_TRUE(a == 0.0f || std::fabs(a - 0.02f) < 1e-6f || std::fabs(a - 0.02f + 1.0f) < 1e-6f) << a;
            for (float d : {tower.text2scroll[s] - before.text2scroll[s], tower.text3scroll[s] - before.text3scroll[s]})
                ASSERT_TRUE(d == 0.0f || std::fabs(d + 0.04f) < 1e-6f || std::fabs(d + 0.04f - 1.0f) < 1e-6f) << d;
            ASSERT_TRUE(tower.textascroll[s] >= 0.0f && tower.textascroll[s] < 1.0f);
            ASSERT_TRUE(tower.text2scroll[s] > -1.0f && tower.text2scroll[s] <= 0.0f);
            ASSERT_TRUE(tower.text3scroll[s] > -1.0f && tower.text3scroll[s] <= 0.0f);
        }
    }
}

TEST(Camera, StartsStillThenGlidesATenthAStep) {
    Camera camera;
    EXPECT_EQ(camera.targetX, 3.5f);
    EXPECT_EQ(camera.targetZ, 10.0f);
    EXPECT_EQ(camera.eyeY, 2.0f);
    EXPECT_EQ(camera.eyeZ, 1.0f);
    camera.Tick();
    EXPECT_EQ(camera.targetZ, 10.0f);
    EXPECT_EQ(camera.eyeZ, 1.0f);
    EXPECT_EQ(camera.speed, 0.1f);
    camera.Tick();
    EXPECT_EQ(camera.targetZ, 10.0f + 0.1f);
    EXPECT_EQ(camera.eyeZ, 1.0f + 0.1f);
}

TEST(Camera, KeepsMovingATenthAStepForEver) {
    // Set far out, where a float step of 0.1 would round to 0.0625 or 0.5.
    for (float start : {1.0e6f, 4194304.0f, 439.95f}) {
        Camera camera;
        camera.targetZ = start;
        camera.eyeZ = start - 9.0f;
        camera.speed = 0.1f;
        camera.Tick();
        ASSERT_GE(camera.targetZ, 70.0f) << start;
        ASSERT_LT(camera.targetZ, kRebaseAbove) << start;
        const float gap = camera.targetZ - camera.eyeZ;
        EXPECT_NEAR(gap, 9.0f, 1e-3f);
        for (int n = 0; n < 400000; ++n) {
            const float before = camera.targetZ;
            camera.Tick();
            float moved = camera.targetZ - before;
            if (moved < 0.0f) moved += kFieldPeriod;  // stepped back one period
            ASSERT_NEAR(moved, 0.1f, 2e-5f) << start << " step " << n;
            ASSERT_GE(camera.targetZ, 70.0f);
            ASSERT_LT(camera.targetZ, kRebaseAbove);
            ASSERT_EQ(camera.targetZ - camera.eyeZ, gap) << "the eye keeps its distance exactly";
        }
    }
}

TEST(Electron, ConstructionDrawsHeadingThenOffsets) {
    std::mt19937 oracle = SeedBoth(123);
    const Electron e;
    EXPECT_EQ(e.direction, OracleRand(oracle(), 0, 3));
    EXPECT_EQ(e.offsetX, float(OracleRand(oracle(), 0, 40) - 20));
    EXPECT_EQ(e.offsetZ, float(OracleRand(oracle(), 0, 40) - 20));
    EXPECT_EQ(e.elevation, 0.0001f);
    EXPECT_EQ(genrand_int32(), oracle());
}

namespace {
// A seed whose next `steps` draws of Rand(0, 10) are all non-zero: no turns.
uint32_t SeedWithoutTurns(int steps) {
    return FindSeed([steps](std::mt19937& s) {
        for (int i = 0; i < steps; ++i)
            if (OracleRand(s(), 0, 10) == 0) return false;
        return true;
    });
}
}  // namespace

TEST(Electron, TurnsBackOnlyOnceAtOrBeyondTheEdge) {
    struct Case {
        float startx;
        int stepsbefore;  // steps still heading +x
        float turnedat;   // offsetX in the step that turns
    };
    // From a whole number, the float run stops just short of 20 and turns
    // one step later, at about 20.4 (or about 20.2 from an odd start).
    const Case cases[] = {{0.0f, 50, 20.4f}, {1.0f, 47, 20.2f}, {20.0f, 0, 20.4f}};
    for (const Case& c : cases) {
        Electron e;  // built first: construction draws three numbers
        init_genrand(SeedWithoutTurns(c.stepsbefore + 1));
        e.direction = 0;
        e.offsetX = c.startx;
        e.offsetZ = 0.0f;
        for (int i = 0; i < c.stepsbefore; ++i) e.Tick();
        EXPECT_EQ(e.direction, 0) << c.startx;
        if (c.stepsbefore > 0) {
            EXPECT_LT(e.offsetX, 20.0f) << c.startx;
            EXPECT_GT(e.offsetX, 19.5f) << c.startx;
        }
        e.Tick();
        EXPECT_EQ(e.direction, 2) << c.startx;
        EXPECT_NEAR(e.offsetX, c.turnedat, 1e-3f) << c.startx;
    }
}

TEST(Electron, TheXTestWinsWhenBothLimitsHold) {
    Electron e;
    init_genrand(SeedWithoutTurns(1));
    e.direction = 1;
    e.offsetX = 20.0f;
    e.offsetZ = 19.8f;
    e.Tick();
    EXPECT_EQ(e.direction, 2);
}

TEST(Electron, ARandomTurnIsAlwaysARightAngle) {
    struct Case {
        int heading, coin, expected;
    };
    const Case cases[] = {{0, 1, 1}, {0, 0, 3}, {2, 1, 1}, {2, 0, 3}, {1, 1, 0}, {1, 0, 2}, {3, 1, 0}, {3, 0, 2}};
    for (const Case& c : cases) {
        Electron e;
        std::mt19937 oracle = SeedBoth(FindSeed([&](std::mt19937& s) {
            return OracleRand(s(), 0, 10) == 0 && OracleRand(s(), 0, 1) == c.coin;
        }));
        e.direction = c.heading;
        e.offsetX = 0.0f;
        e.offsetZ = 0.0f;
        e.Tick();
        EXPECT_EQ(e.direction, c.expected) << c.heading << " coin " << c.coin;
        oracle();
        oracle();
        EXPECT_EQ(genrand_int32(), oracle()) << "a turn draws exactly two numbers";
    }
}

TEST(Electron, StaysNearItsSquareWithALegalHeading) {
    init_genrand(31);
    Electron e;
    for (int n = 0; n < 100000; ++n) {
        e.Tick();
        ASSERT_GE(e.direction, 0);
        ASSERT_LE(e.direction, 3);
        ASSERT_LE(std::fabs(e.offsetX), 20.81f);
        ASSERT_LE(std::fabs(e.offsetZ), 20.81f);
    }
}

TEST(Smiley, ConstructionDrawsNineValuesInOrder) {
    std::mt19937 oracle = SeedBoth(2024);
    const Smiley s;
    EXPECT_EQ(s.x, float(OracleRand(oracle(), 0, 5)));
    EXPECT_EQ(s.y, float(OracleRand(oracle(), 0, 5)));
    EXPECT_EQ(s.z, -float(OracleRand(oracle(), 10, 20)));
    EXPECT_EQ(s.velocityX, float(OracleRand(oracle(), 5, 15)) / 200.0f);
    EXPECT_EQ(s.velocityY, float(OracleRand(oracle(), 5, 15)) / 200.0f);
    EXPECT_EQ(s.velocityZ, float(OracleRand(oracle(), 5, 15)) / 200.0f);
    EXPECT_EQ(s.spinX, float(OracleRand(oracle(), 5, 10)) / 10.0f);
    EXPECT_EQ(s.spinY, float(OracleRand(oracle(), 5, 10)) / 10.0f);
    EXPECT_EQ(s.spinZ, float(OracleRand(oracle(), 5, 10)) / 10.0f);
    EXPECT_EQ(genrand_int32(), oracle());
    EXPECT_EQ(s.angleX, 0.0f);
    EXPECT_TRUE(s.x >= 0 && s.x <= 5 && s.y >= 0 && s.y <= 5 && s.z >= -20 && s.z <= -10);
}

TEST(Smiley, SpinsBySpinEveryStep) {
    init_genrand(8);
    Smiley s;
    for (int n = 0; n < 1000; ++n) s.Tick();
    EXPECT_NEAR(s.angleX, 1000 * s.spinX, 0.01f);
    EXPECT_NEAR(s.angleY, 1000 * s.spinY, 0.01f);
    EXPECT_NEAR(s.angleZ, 1000 * s.spinZ, 0.01f);
}

TEST(Smiley, BouncesOnTheNewPosition) {
    struct Case {
        float x, v;            // along x; the other axes rest mid-box
        float x1, v1, x2, v2;  // after one and after two steps
    };
    const Case cases[] = {
        {4.99f, 0.025f, 5.015f, -0.025f, 4.99f, -0.025f},
        {-4.99f, -0.025f, -5.015f, 0.025f, -4.99f, 0.025f},
        {0.0f, 0.05f, 0.05f, 0.05f, 0.1f, 0.05f},
        // On the wall it flips back onto the wall and sticks there for ever.
        {5.0f, 0.025f, 5.025f, -0.025f, 5.0f, 0.025f},
    };
    for (const Case& c : cases) {
        init_genrand(1);
        Smiley s;
        s.x = c.x;
        s.velocityX = c.v;
        s.y = 0.0f;
        s.z = -15.0f;
        s.velocityY = s.velocityZ = 0.0f;
        s.Tick();
        EXPECT_NEAR(s.x, c.x1, 1e-5f) << c.x;
        EXPECT_EQ(s.velocityX, c.v1) << c.x;
        s.Tick();
        EXPECT_NEAR(s.x, c.x2, 1e-5f) << c.x;
        EXPECT_EQ(s.velocityX, c.v2) << c.x;
    }
    init_genrand(1);
    Smiley s;
    s.z = -10.01f;
    s.velocityZ = 0.025f;
    s.Tick();
    EXPECT_LT(s.velocityZ, 0.0f);
}

// From 19.6 a step of 0.4 lands exactly on the limit (19.6f + 0.4f rounds to
// 20.0f), and being on it turns the electron back, on each of the four edges.
TEST(Electron, ExactlyOnAnyEdgeTurnsBack) {
    struct Case {
        int heading;
        float x, z;          // before the step
        float landx, landz;  // after it, exactly
        int turned;
    };
    const Case cases[] = {
        {0, 19.6f, 0.0f, 20.0f, 0.0f, 2},
        {2, -19.6f, 0.0f, -20.0f, 0.0f, 0},
        {1, 0.0f, 19.6f, 0.0f, 20.0f, 3},
        {3, 0.0f, -19.6f, 0.0f, -20.0f, 1},
    };
    for (const Case& c : cases) {
        Electron e;
        init_genrand(SeedWithoutTurns(1));
        e.direction = c.heading;
        e.offsetX = c.x;
        e.offsetZ = c.z;
        e.Tick();
        EXPECT_EQ(e.offsetX, c.landx) << "heading " << c.heading;
        EXPECT_EQ(e.offsetZ, c.landz) << "heading " << c.heading;
        EXPECT_EQ(e.direction, c.turned) << "heading " << c.heading;
    }
}

// Each of the six walls flips its own velocity component once the new
// position is on or beyond it, and the next step comes back inside.
TEST(Smiley, BouncesOnAllSixWalls) {
    struct Case {
        const char* wall;
        int axis;         // 0 x, 1 y, 2 z
        float at, speed;  // start on that axis, 0.01 inside, moving out
    };
    const Case cases[] = {
        {"x = 5", 0, 4.99f, 0.025f},   {"x = -5", 0, -4.99f, -0.025f}, {"y = 5", 1, 4.99f, 0.025f},
        {"y = -5", 1, -4.99f, -0.025f}, {"z = -10", 2, -10.01f, 0.025f}, {"z = -20", 2, -19.99f, -0.025f},
    };
    for (const Case& c : cases) {
        init_genrand(1);
        Smiley s;
        float* position[3] = {&s.x, &s.y, &s.z};
        float* velocity[3] = {&s.velocityX, &s.velocityY, &s.velocityZ};
        s.x = s.y = 0.0f;
        s.z = -15.0f;
        s.velocityX = s.velocityY = s.velocityZ = 0.0f;
        *position[c.axis] = c.at;
        *velocity[c.axis] = c.speed;
        s.Tick();
        EXPECT_NEAR(*position[c.axis], c.at + c.speed, 1e-5f) << c.wall;
        EXPECT_EQ(*velocity[c.axis], -c.speed) << c.wall;
        s.Tick();
        EXPECT_NEAR(*position[c.axis], c.at, 1e-5f) << c.wall << ": back inside";
        EXPECT_EQ(*velocity[c.axis], -c.speed) << c.wall;
        for (int other = 0; other < 3; ++other) {
            if (other != c.axis) {
                EXPECT_EQ(*velocity[other], 0.0f) << c.wall;
            }
        }
    }
}
