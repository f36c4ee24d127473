// world_model: an independent model of the world's random stream and of the
// scene director's states, written from the description of the behaviour:
// which object draws how many numbers, with which arguments, in which order,
// and what the director does on each timer message. It knows no geometry:
// no draw in the world depends on a position, only on earlier draws.
//
//   construction: 400 towers (11 draws each), 30 electrons (3), 5 smileys (9)
//   tower step:   for each tower Rand(0, 200), then three times Rand(0, 20)
//                 and, when that is 0, Rand(0, 3); for each electron
//                 Rand(0, 10) and, when that is 0, Rand(0, 1); then the
//                 chance roll Rand(0, 1000) == 0
//   smiley step:  the chance roll only
//   catch-up:     at most 1000 steps a call; then the backlog is dropped but
//                 its phase kept, leaving the world 1 to 10 ms behind
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "support/oracle.h"

struct ModelTower {
    int floorrotation, garbageside;
    bool garbagestream;
    int textachoice[4], text2choice[4];
};
struct ModelElectron {
    int direction;
    float offsetX, offsetZ;
};
struct ModelSmiley {
    float x, y, z, velocityX, velocityY, velocityZ, spinX, spinY, spinZ;
};
struct ModelFrame {
    int state, state_i;  // the director's globals when the frame is presented
};

class WorldModel {
public:
    // The world built on a fresh generator (seed 5489) at `starttick`.
    explicit WorldModel(uint32_t starttick) : lasttick_(starttick) {
        for (int i = 0; i < 400; ++i) {
            ModelTower t{};
            t.floorrotation = Rand(0, 3);
            t.garbageside = Rand(0, 3);
            t.garbagestream = Rand(0, 1) != 0;
            for (int& c : t.textachoice) c = Rand(0, 1);
            for (int& c : t.text2choice) c = Rand(0, 1);
            towers.push_back(t);
        }
        for (int i = 0; i < 30; ++i) {
            ModelElectron e{};
            e.direction = Rand(0, 3);
            e.offsetX = float(Rand(0, 40) - 20);
            e.offsetZ = float(Rand(0, 40) - 20);
            electrons.push_back(e);
        }
        for (int i = 0; i < 5; ++i) {
            ModelSmiley s{};
            s.x = float(Rand(0, 5));
            s.y = float(Rand(0, 5));
            s.z = -float(Rand(10, 20));
            s.velocityX = float(Rand(5, 15)) / 200.0f;
            s.velocityY = float(Rand(5, 15)) / 200.0f;
            s.velocityZ = float(Rand(5, 15)) / 200.0f;
            s.spinX = float(Rand(5, 10)) / 10.0f;
            s.spinY = float(Rand(5, 10)) / 10.0f;
            s.spinZ = float(Rand(5, 10)) / 10.0f;
            smileys.push_back(s);
        }
    }
    // A world part way: the generator seeded with `seed`, the director in
    // `director` with `fades` fade frames drawn, the simulation stepped up to
    // `steppedto`.
    WorldModel(uint32_t seed, int director, int fades, uint32_t steppedto)
        : generator_(seed), state_(director), statei_(fades), lasttick_(steppedto) {}

    // One timer message at `tick`: the frames it presents, in order.
    std::vector<ModelFrame> Timer(uint32_t tick) {
        std::vector<ModelFrame> frames;
        if (state_ == 0) Fade(&frames, 1);
        if (state_ == 1) {
            StepLoop(tick, true, 2);
            frames.push_back({state_, statei_});
        }
        if (state_ == 2) Fade(&frames, 3);
        if (state_ == 3) {
            StepLoop(tick, false, 0);
            frames.push_back({state_, statei_});
        }
        return frames;
    }

    long long draws() const { return draws_; }  // outputs used so far
    uint32_t lasttick() const { return lasttick_; }

    std::vector<ModelTower> towers;
    std::vector<ModelElectron> electrons;
    std::vector<ModelSmiley> smileys;

private:
    int Rand(int lo, int hi) {
        ++draws_;
        return OracleRand(generator_(), lo, hi);
    }
    void Fade(std::vector<ModelFrame>* frames, int next) {
        ++statei_;
        frames->push_back({state_, statei_});
        if (statei_ > 4) state_ = next;
    }
    void StepLoop(uint32_t tick, bool towerscene, int next) {
        for (int steps = 0; uint32_t(tick - lasttick_) > 10; ++steps) {
            if (steps == 1000) {
                lasttick_ += 10 * ((uint32_t(tick - lasttick_) - 1) / 10);
                return;
            }
            if (towerscene) {
                for (int t = 0; t < 400; ++t) {
                    Rand(0, 200);
                    for (int band = 0; band < 3; ++band)
                        if (Rand(0, 20) == 0) Rand(0, 3);
                }
                for (int e = 0; e < 30; ++e)
                    if (Rand(0, 10) == 0) Rand(0, 1);
            }
            lasttick_ += 10;
            if (Rand(0, 1000) == 0) {
                state_ = next;
                statei_ = 0;
            }
        }
    }

    std::mt19937 generator_;  // default seed 5489, like the world's
    long long draws_ = 0;
    int state_ = 0, statei_ = 0;
    uint32_t lasttick_;
};
