// The definitions below are in construction order: within one source file
// C++ initialises globals in the order they are defined.
#include "scene/world.h"

#include "scene/host.h"

uint32_t lasttick = TickCount();
Zideza gibsons[kTowerCount];
Electron electrons[kElectronCount];
Smiley smileys[kSmileyCount];
Camera camera;  // draws nothing from the generator, so its place is free

int32_t state = 0;
int32_t state_i = 0;
int32_t viewportwidth = 0;
int32_t viewportheight = 0;
