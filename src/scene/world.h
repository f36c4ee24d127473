// world: the globals of the show. They are built during static
// initialisation, before any window exists, in a fixed order (the clock, then
// the towers, electrons and smileys in index order) so that every run draws
// the same world from the unseeded generator. They live for the process.
#pragma once
#include <cstdint>

#include "objects/camera.h"
#include "objects/electron.h"
#include "objects/smiley.h"
#include "objects/zideza.h"

constexpr int kTowerCount = 400;
constexpr int kElectronCount = 30;
constexpr int kSmileyCount = 5;

extern uint32_t lasttick;  // ms: the time up to which the world has been stepped
extern Zideza gibsons[kTowerCount];
extern Electron electrons[kElectronCount];
extern Smiley smileys[kSmileyCount];
extern Camera camera;

// The director's state: 0 fade before the tower scene, 1 tower scene,
// 2 fade before the smiley scene, 3 smiley scene.
extern int32_t state;
extern int32_t state_i;  // fade frames drawn so far in the current fade

extern int32_t viewportwidth;  // pixels, set by the host at window creation
extern int32_t viewportheight;
