#include "scene/tower_frame.h"

#include "scene/host.h"
#include "scene/world.h"
#include "util/gl.h"

TileWindow TileWindowAround(float x, float z) {
    TileWindow window{int(x), int(x), int(z), int(z)};
    while (double(window.lastx + 7) < double(x) + 140.0) window.lastx += 7;
    while (double(window.lastz + 7) < double(z) + 140.0) window.lastz += 7;
    return window;
}

namespace {
// Visits the window's tiles, rows by increasing z and columns by increasing
// x, reloading the whole view before each, so that what one draw adds to the
// matrix (the mirror scale) does not carry over.
template <class DrawTile>
void TilePass(DrawTile draw) {
    const TileWindow window = TileWindowAround(camera.targetX, camera.targetZ);
    for (int Z = window.firstz; Z <= window.lastz; Z += 7) {
        for (int X = window.firstx; X <= window.lastx; X += 7) {
            const int a = X / 7 - 10;
            const int b = Z / 7 - 10;
            glLoadIdentity();
            camera.LoadMatrix();
            glTranslatef(float(7 * a), 0.0f, float(7 * b));
            draw(gibsons[TowerIndex(a, b)]);
        }
    }
}
}  // namespace

bool referencedrawing = false;

void DrawTowerFrame() {
    if (referencedrawing)
        DrawTowerFrameReference();
    else
        DrawTowerFrameFast();
}

void DrawTowerFrameReference() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    TilePass([](const Zideza& tower) { tower.DrawFloor(false); });
    glClear(GL_DEPTH_BUFFER_BIT);
    TilePass([](const Zideza& tower) { tower.Draw(true); });
    // Over the reflections: nearly opaque where the floor is black, so they
    // show through only its coloured parts.
    TilePass([](const Zideza& tower) { tower.DrawFloor(true); });
    glClear(GL_DEPTH_BUFFER_BIT);
    // The electrons inherit the overlay's state: blended, alpha-tested,
    // fogged and unlit.
    for (const Electron& electron : electrons) {
        glLoadIdentity();
        camera.LoadMatrix();
        electron.TranslateMatrix();
        electron.Draw();
    }
    TilePass([](const Zideza& tower) { tower.Draw(false); });
    PresentFrame();
}
