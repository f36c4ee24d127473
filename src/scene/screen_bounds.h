// screen_bounds: where a tile's object can reach on screen, for the fast
// tower frame. Everything a question needs comes in as an argument: the
// clip transform (projection times view) and the viewport. Conservative by
// design: an answer may take in more than the object covers, never less.
// Depends on draw_order (its grid) only; no GL calls.
#pragma once
#include "scene/draw_order.h"

struct Box {
    float lo[3], hi[3];  // tile-local corners
};

// The product of projection and view, column-major as GL keeps matrices.
struct ClipTransform {
    double m[16];
};
ClipTransform MakeClipTransform(const float projection[16], const float view[16]);

// The viewport in pixels, as glViewport sets it.
struct Screen {
    double x, y, width, height;
};

// The box's eight corners.
void BoxCorners(const Box& box, float corners[8][3]);

// A tile-local point moved to tile (a, b) (7 units a tile), turned upside
// down for the reflections, in homogeneous clip coordinates.
void ToClip(const ClipTransform& clip, const float point[3], int a, int b, bool mirrored, double q[4]);

// True when the box, moved to tile (a, b), lies wholly beyond one of the six
// planes of the view volume, by more than the GL's rounding could account for.
bool OutsideView(const ClipTransform& clip, const Box& box, int a, int b);

// The grid cells a set of tile-local points may touch once drawn: the box
// around their window positions, a pixel wider all round for the GL's
// rounding. Points near or behind the eye, or not finite, make that box
// unbounded, so the whole grid is taken (as it is for an empty viewport).
// False when the box lies wholly off screen, where no pixel can be drawn.
bool ScreenCells(const ClipTransform& clip, const Screen& screen, const float (*points)[3], int count, bool mirrored,
                 int a, int b, OrderedDraw* draw);
