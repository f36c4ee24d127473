// director: DrawScene, the one entry into the scene, called on every 20 ms
// timer tick with the rendering context current. It runs the four-state
// cycle of fades and scenes and steps the world on a fixed 10 ms clock.
// Depends on the world, the tower frame, rand and the host seam.
#pragma once

void DrawScene();

// At most this many 10 ms steps are caught up in one call; a longer backlog
// (a suspended machine, a debugger) is dropped, so a frame never hangs.
constexpr int kMaxCatchUpSteps = 1000;

// For hosts whose window can change size (the desktop program): the new
// viewport, and the current scene's projection with the new aspect ratio,
// so the picture keeps filling the window undistorted.
void ResizeViewport(int width, int height);

// When set, a chance roll that hits keeps the current scene (the roll is still
// drawn, so the generator's sequence is unchanged). For benchmarks only.
extern bool holdscene;
