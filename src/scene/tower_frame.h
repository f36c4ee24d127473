// tower_frame: one frame of the tower scene. A window of about 140 x 140
// units of 7-unit tiles around the camera's look-at point is drawn in four
// tile passes (floor, reflections, floor overlay, towers) with the electrons
// between the last two; each tile shows one tower of the 400-tower pool.
// Depth testing is off throughout: the pass order alone decides what covers
// what. Depends on the world and the host seam.
#pragma once

void DrawTowerFrame();

// The straightforward frame, every tile of every pass drawn as described
// above: the yardstick the fast frame is measured and checked against.
void DrawTowerFrameReference();
// The same pictures, bit for bit, with less work: tiles whose every object
// lies outside the view are skipped and the camera's view is worked out once.
void DrawTowerFrameFast();
// Selects the reference frame instead of the fast one (benchmarks, tests).
extern bool referencedrawing;

// The window of tiles a frame visits around the look-at point (x, z): the
// world coordinates X and Z run from the truncated coordinate in steps of 7
// while below the coordinate plus 140 (compared in double precision), and
// each (X, Z) is tile (X / 7 - 10, Z / 7 - 10). Both frames visit it rows
// by increasing Z, columns by increasing X.
struct TileWindow {
    int firstx, lastx, firstz, lastz;  // world units; the last ones are visited
};
TileWindow TileWindowAround(float x, float z);

// The pool index of the tower on tile (a, b): |a rem 20| + 20 |b rem 20|,
// with rem truncated toward zero, so the field is mirror-symmetric about
// column 0 and row 0 and repeats every 20 tiles on non-negative rows.
inline int TowerIndex(int a, int b) {
    const int i = a % 20, j = b % 20;
    return (i < 0 ? -i : i) + 20 * (j < 0 ? -j : j);
}
