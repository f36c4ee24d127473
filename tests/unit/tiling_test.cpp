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

// The loops of a tile pass, written out from their description: from the
// truncated coordinate in steps of 7 while below it plus 140.
Window WindowAround(float cx, float cz) {
    Window w;
    for (int x = int(cx); double(x) < double(cx) + 140.0; x += 7) w.columns.push_back(x / 7 - 10);
    for (int z = int(cz); double(z) < double(cz) + 140.0; z += 7) w.rows.push_back(z / 7 - 10);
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
    const Window aisle = WindowAround(3.5f, 10.0f);
    ASSERT_EQ(aisle.columns.size(), 21u);  // X = 3, 10, ..., 143
    EXPECT_EQ(aisle.columns.front(), -10);
    EXPECT_EQ(aisle.columns.back(), 10);
    EXPECT_EQ(aisle.rows.size(), 20u);  // Z = 10, ..., 143
    EXPECT_EQ(aisle.rows.front(), -9);
    EXPECT_EQ(aisle.rows.back(), 10);
    const Window half = WindowAround(3.5f, 10.5f);
    EXPECT_EQ(half.rows.size(), 21u);  // Z = 10, ..., 150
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
