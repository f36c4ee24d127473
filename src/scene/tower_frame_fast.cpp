// The fast tower frame: the reference frame's passes, in its order and with
// its clears, drawing the same tiles in the same order, less those that
// cannot show:
//  - a tile whose object lies wholly outside one plane of the view volume
//    puts no pixel on screen (depth testing is off, so it hides nothing
//    either); the test is on the object's box, in homogeneous clip space,
//    with a margin for the GL's single-precision arithmetic;
//  - the view matrix that gluLookAt leaves is the same for every tile of a
//    frame, so it is made once and loaded, which gives the very same matrix;
//  - a tower's panels that share a texture in a row go out as one primitive.
//  - depth testing is off throughout the tower scene, so neither depth nor
//    stencil is read or written; their clears are left out (the smiley
//    scene clears depth before it draws).
// Each draw routine sets all the state it relies on, so skipping a tile
// changes nothing for the next one; the last tile of a pass is always drawn
// so that the state a pass leaves behind is the reference's too.
#include <cmath>

#include "scene/host.h"
#include "scene/tower_frame.h"
#include "scene/world.h"
#include "util/gl.h"

namespace {
struct Box {
    float lo[3], hi[3];
};
// Tile-local bounds: the floor square, the upright tower with its panels
// 0.0001 outside the body, and its reflection below the floor.
constexpr Box kFloorBox = {{-3.5f, -0.0001f, -3.5f}, {3.5f, -0.0001f, 3.5f}};
constexpr Box kTowerBox = {{-1.0001f, 0.0f, -1.0001f}, {1.0001f, 5.0f, 1.0001f}};
constexpr Box kReflectionBox = {{-1.0001f, -5.0f, -1.0001f}, {1.0001f, 0.0f, 1.0001f}};

// The product of projection and view, column-major as GL keeps it.
double clip[16];

void MakeClipMatrix(const GLfloat view[16]) {
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += double(projection[k * 4 + r]) * double(view[c * 4 + k]);
            clip[c * 4 + r] = sum;
        }
}

// True when the box, moved to tile (a, b), lies wholly beyond one of the six
// planes of the view volume, by more than rounding could account for.
bool OutsideView(const Box& box, int a, int b) {
    const double offset[3] = {7.0 * a, 0.0, 7.0 * b};
    bool outside[6] = {true, true, true, true, true, true};
    for (int corner = 0; corner < 8; ++corner) {
        double p[3];
        for (int axis = 0; axis < 3; ++axis)
            p[axis] = double((corner >> axis) & 1 ? box.hi[axis] : box.lo[axis]) + offset[axis];
        double q[4];
        for (int r = 0; r < 4; ++r) q[r] = clip[r] * p[0] + clip[4 + r] * p[1] + clip[8 + r] * p[2] + clip[12 + r];
        const double w = q[3];
        for (int axis = 0; axis < 3; ++axis) {
            const double margin = 1e-4 * (std::fabs(q[axis]) + std::fabs(w)) + 1e-6;
            if (!(q[axis] < -w - margin)) outside[2 * axis] = false;
            if (!(q[axis] > w + margin)) outside[2 * axis + 1] = false;
        }
    }
    for (bool o : outside)
        if (o) return true;
    return false;
}

// A tile pass over the reference's window in the reference's order.
template <class DrawTile>
void TilePass(const GLfloat view[16], const Box& box, DrawTile draw) {
    const int firstz = int(camera.targetZ), firstx = int(camera.targetX);
    int lastx = firstx, lastz = firstz;
    for (int Z = firstz; double(Z) < double(camera.targetZ) + 140.0; Z += 7) lastz = Z;
    for (int X = firstx; double(X) < double(camera.targetX) + 140.0; X += 7) lastx = X;
    for (int Z = firstz; Z <= lastz; Z += 7) {
        for (int X = firstx; X <= lastx; X += 7) {
            const int a = X / 7 - 10;
            const int b = Z / 7 - 10;
            if (OutsideView(box, a, b) && !(X == lastx && Z == lastz)) continue;
            glLoadMatrixf(view);
            glTranslatef(float(7 * a), 0.0f, float(7 * b));
            draw(gibsons[TowerIndex(a, b)]);
        }
    }
}
}  // namespace

void DrawTowerFrameFast() {
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    GLfloat view[16];
    glLoadIdentity();
    camera.LoadMatrix();
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    MakeClipMatrix(view);

    TilePass(view, kFloorBox, [](const Zideza& tower) { tower.DrawFloor(false); });
    TilePass(view, kReflectionBox, [](const Zideza& tower) {
        tower.DrawBody(true);
        tower.DrawPanelsGrouped();
    });
    TilePass(view, kFloorBox, [](const Zideza& tower) { tower.DrawFloor(true); });
    for (const Electron& electron : electrons) {
        glLoadMatrixf(view);
        electron.TranslateMatrix();
        electron.Draw();
    }
    TilePass(view, kTowerBox, [](const Zideza& tower) {
        tower.DrawBody(false);
        tower.DrawPanelsGrouped();
    });
    PresentFrame();
}
