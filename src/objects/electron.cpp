/*
 * Moves a textured quad over the floor around the camera's target. Each tick it runs 0.4 units
 * along one of four directions (0 +x, 1 +z, 2 −x, 3 −z), is sent back inward once an offset
 * reaches ±20, and sometimes turns a right angle. Draw rotates the texture coordinates by the
 * direction.
 */
#include "objects/electron.h"

#include "assets/texture.h"
#include "objects/quarterturn.h"
#include "scene/world.h"
#include "util/gl.h"
#include "util/rand.h"

Electron::Electron()
    : direction(Rand(0, 3)),
      offsetX(float(Rand(0, 40) - 20)),
      offsetZ(float(Rand(0, 40) - 20)),
      elevation(0.0001f) {}

void Electron::Tick() {
    const float run = 0.4f;  // units per 10 ms step
    switch (direction) {
        case 0: offsetX += run; break;
        case 1: offsetZ += run; break;
        case 2: offsetX -= run; break;
        case 3: offsetZ -= run; break;
        default: break;
    }
    // Back inside the square, tested after the move: the first test that
    // holds decides.
    if (offsetX >= 20.0f)
        direction = 2;
    else if (offsetX <= -20.0f)
        direction = 0;
    else if (offsetZ >= 20.0f)
        direction = 3;
    else if (offsetZ <= -20.0f)
        direction = 1;

    // A random right-angle turn, never a reversal.
    if (Rand(0, 10) == 0) {
        // A turn from an x run goes along z and the other way round, so at an edge it can pick a
        // run along that edge; the next tick's test sends it back in.
        const bool alongx = direction == 0 || direction == 2;
        if (Rand(0, 1) == 1)
            direction = alongx ? 1 : 0;
        else
            direction = alongx ? 3 : 2;
    }
}

void Electron::TranslateMatrix() const {
    // Placed relative to the camera's target, it travels with the camera.
    glTranslatef(camera.targetX + offsetX, elevation, camera.targetZ + offsetZ);
}

void Electron::Draw() const {
    // Blended by the electron image's own alpha over the floor.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, electrontexture);
    static const float kCorners[4][3] = {{-0.5f, -0.00001f, -0.5f}, {-0.5f, -0.00001f, 0.5f},
                                         {0.5f, -0.00001f, 0.5f}, {0.5f, -0.00001f, -0.5f}};
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    // Any other direction draws an empty quad list.
    if (direction >= 0 && direction <= 3) {
        for (int v = 0; v < 4; ++v) {
            glTexCoord2fv(kQuarterTurnTexCoords[direction][v]);
            glVertex3fv(kCorners[v]);
        }
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
