// The tile-to-tower mapping and the window of tiles around the camera.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "objects/camera.h"
#include "scene/tower_frame.h"

namespace {
struct Window {
    std::vector<int> columns, rows;  // tile a and b values, in visiting order
};

// The tiles both frames visit around (cx, cz), from the window they share.
Window WindowAround(float cx, float cz) {
    const TileWindow tiles = TileWindowAround(cx, cz);
    Window w;
    for (int x = tiles.firstx; x <= tiles.lastx; x += 7) w.columns.push_back(x / 7 - 10);
    for (int z = tiles.firstz; z <= tiles.lastz; z += 7) w.rows.push_back(z / 7 - 10);
    return w;
}
}  // namespace

TEST(Tiling, EveryPairOfRemaindersPicksItsOwnTower) {
    std::set<int> seen;
    for (int a = 0; a < 20; ++a)
        for (int b = 0; b < 20; ++b) seen.insert(TowerIndex(a, b));
    EXPECT_EQ(seen.size(), 400u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 399);
}

TEST(Tiling, FieldIsMirrorSymmetricAndRepeatsOnNonNegativeTiles) {
    for (int a = -45; a <= 45; ++a) {
        for (int b = -45; b <= 45; ++b) {
            EXPECT_EQ(TowerIndex(a, b), TowerIndex(-a, b));
            EXPECT_EQ(TowerIndex(a, b), TowerIndex(a, -b));
            if (a >= 0) {
                EXPECT_EQ(TowerIndex(a, b), TowerIndex(a + 20, b));
            }
            if (b >= 0) {
                EXPECT_EQ(TowerIndex(a, b), TowerIndex(a, b + 20));
            }
        }
    }
    EXPECT_EQ(TowerIndex(-7, 3), 7 + 60);  // rem takes the dividend's sign
    EXPECT_EQ(TowerIndex(-27, -23), 7 + 60);
}

TEST(Tiling, WindowSizesFollowTheFractionOfTheCamera) {
    // Worked by hand: X runs 3, 10, ..., 143 while below 143.5 (21 columns);
    // from Z = 10, rows below 150 end at 143 (20 rows); from 10.5, below
    // 150.5, they end at 150 (21 rows).
    struct Case {
        float x, z;
        int firstx, lastx, firstz, lastz;
    };
    const Case cases[] = {
        {3.5f, 10.0f, 3, 143, 10, 143},
        {3.5f, 10.5f, 3, 143, 10, 150},
        {3.5f, 0.0f, 3, 143, 0, 133},
        {3.5f, 9.99f, 3, 143, 9, 149},
    };
    for (const Case& c : cases) {
        const TileWindow w = TileWindowAround(c.x, c.z);
        EXPECT_EQ(w.firstx, c.firstx) << c.z;
        EXPECT_EQ(w.lastx, c.lastx) << c.z;
        EXPECT_EQ(w.firstz, c.firstz) << c.z;
        EXPECT_EQ(w.lastz, c.lastz) << c.z;
    }
    const Window aisle = WindowAround(3.5f, 10.0f);
    ASSERT_EQ(aisle.columns.size(), 21u);
    EXPECT_EQ(aisle.columns.front(), -10);
    EXPECT_EQ(aisle.columns.back(), 10);
    EXPECT_EQ(aisle.rows.size(), 20u);
    EXPECT_EQ(aisle.rows.front(), -9);
    EXPECT_EQ(aisle.rows.back(), 10);
    const Window half = WindowAround(3.5f, 10.5f);
    EXPECT_EQ(half.rows.size(), 21u);
    EXPECT_EQ(half.rows.back(), 11);
}

TEST(Tiling, MovingTheCameraBackAPeriodShowsTheSameTowers) {
    // From targetZ = 70 on every row of the window is non-negative, so a
    // window 140 units further on maps every tile to the same tower.
    for (float cz : {70.0f, 70.05f, 100.3f, 209.9f}) {
        const Window near = WindowAround(3.5f, cz), far = WindowAround(3.5f, cz + kFieldPeriod);
        ASSERT_EQ(near.rows.size(), far.rows.size()) << cz;
        for (size_t r = 0; r < near.rows.size(); ++r) {
            ASSERT_GE(near.rows[r], 0) << cz;
            for (int a : near.columns) EXPECT_EQ(TowerIndex(a, near.rows[r]), TowerIndex(a, far.rows[r])) << cz;
        }
    }
}

// The real camera stepped across its move back: the window after the step
// shows the towers the window would have shown had the camera gone on.
TEST(Tiling, AWindowAcrossTheCamerasMoveBackShowsTheSameTowers) {
    Camera moving;
    moving.Tick();  // the first step only sets the speed
    moving.targetZ = kRebaseAbove - 0.05f;
    moving.eyeZ = moving.targetZ - 9.0f;
    const float before = moving.targetZ;
    moving.Tick();
    ASSERT_LT(moving.targetZ, before) << "the camera did not move back";
    const float unmoved = moving.targetZ + kFieldPeriod;  // where it would stand
    EXPECT_NEAR(unmoved, before + 0.1f, 1e-4);
    const Window shown = WindowAround(moving.targetX, moving.targetZ), meant = WindowAround(moving.targetX, unmoved);
    ASSERT_EQ(shown.rows.size(), meant.rows.size());
    ASSERT_EQ(shown.columns, meant.columns);
    for (size_t r = 0; r < shown.rows.size(); ++r)
        for (int a : shown.columns) EXPECT_EQ(TowerIndex(a, shown.rows[r]), TowerIndex(a, meant.rows[r])) << r;
}
