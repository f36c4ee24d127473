// The world as start-up builds it, in a process of its own so that nothing
// has drawn from the generator before: every tower, electron and smiley
// against the independent model, which draws the same outputs of a fresh
// MT19937 in the order the description gives (400 towers of 11 draws, then
// 30 electrons of 3, then 5 smileys of 9).
#include <gtest/gtest.h>

#include <random>

#include "scene/world.h"
#include "support/oracle.h"
#include "support/world_model.h"
#include "util/rand.h"

TEST(WorldStart, SpotValuesFromThePublishedStream) {
    // The first output of MT19937 for seed 5489 is 3499211612 (published);
    // Rand(0, 3) maps it to 2.444... -> 2: the first tower's floor rotation.
    EXPECT_EQ(OracleRand(3499211612u, 0, 3), 2);
    EXPECT_EQ(gibsons[0].floorrotation, 2);
    // The electrons start at output 4401 (after 400 x 11), the smileys at
    // output 4491 (after 30 x 3 more).
    std::mt19937 stream;
    stream.discard(4400);
    EXPECT_EQ(electrons[0].direction, OracleRand(stream(), 0, 3));
    stream.discard(89);
    EXPECT_EQ(smileys[0].x, float(OracleRand(stream(), 0, 5)));
}

TEST(WorldStart, EveryObjectIsTheModels) {
    const WorldModel model(0);
    for (int i = 0; i < kTowerCount; ++i) {
        const ModelTower& t = model.towers[size_t(i)];
        EXPECT_EQ(gibsons[i].floorrotation, t.floorrotation) << "tower " << i;
        EXPECT_EQ(gibsons[i].garbageside, t.garbageside) << "tower " << i;
        EXPECT_EQ(gibsons[i].garbagestream, t.garbagestream) << "tower " << i;
        for (int side = 0; side < 4; ++side) {
            EXPECT_EQ(gibsons[i].textachoice[side], t.textachoice[side]) << "tower " << i << " side " << side;
            EXPECT_EQ(gibsons[i].text2choice[side], t.text2choice[side]) << "tower " << i << " side " << side;
        }
    }
    for (int i = 0; i < kElectronCount; ++i) {
        const ModelElectron& e = model.electrons[size_t(i)];
        EXPECT_EQ(electrons[i].direction, e.direction) << "electron " << i;
        EXPECT_EQ(electrons[i].offsetX, e.offsetX) << "electron " << i;
        EXPECT_EQ(electrons[i].offsetZ, e.offsetZ) << "electron " << i;
    }
    for (int i = 0; i < kSmileyCount; ++i) {
        const ModelSmiley& m = model.smileys[size_t(i)];
        const Smiley& s = smileys[i];
        const float got[] = {s.x, s.y, s.z, s.velocityX, s.velocityY, s.velocityZ, s.spinX, s.spinY, s.spinZ};
        const float want[] = {m.x, m.y, m.z, m.velocityX, m.velocityY, m.velocityZ, m.spinX, m.spinY, m.spinZ};
        for (int f = 0; f < 9; ++f) EXPECT_EQ(got[f], want[f]) << "smiley " << i << " field " << f;
    }
    // Nothing else drew: the generator's next output is the model's next.
    std::mt19937 stream;
    stream.discard(static_cast<unsigned long long>(model.draws()));
    EXPECT_EQ(model.draws(), 4535);
    EXPECT_EQ(genrand_int32(), stream());
}
