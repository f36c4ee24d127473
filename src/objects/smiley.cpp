#include "objects/smiley.h"

#include "assets/texture.h"
#include "util/gl.h"
#include "util/rand.h"

// The members are initialised in declaration order, which is also the order
// of the nine draws: x, y, z, the three velocities, then the three spins.
Smiley::Smiley()
    : x(float(Rand(0, 5))),
      y(float(Rand(0, 5))),
      z(-float(Rand(10, 20))),
      velocityX(float(Rand(5, 15)) / 200.0f),
      velocityY(float(Rand(5, 15)) / 200.0f),
      velocityZ(float(Rand(5, 15)) / 200.0f),
      angleX(0.0f),
      spinX(float(Rand(5, 10)) / 10.0f),
      angleY(0.0f),
      spinY(float(Rand(5, 10)) / 10.0f),
      angleZ(0.0f),
      spinZ(float(Rand(5, 10)) / 10.0f) {}

void Smiley::Tick() {
    angleX += spinX;
    angleY += spinY;
    angleZ += spinZ;
    x += velocityX;
    y += velocityY;
    z += velocityZ;
    // Tests on the new position, whichever way the ball moves; it is not
    // pulled back inside and comes back on the next step.
    if (x >= 5.0f) velocityX = -velocityX;
    if (x <= -5.0f) velocityX = -velocityX;
    if (y >= 5.0f) velocityY = -velocityY;
    if (y <= -5.0f) velocityY = -velocityY;
    if (z >= -10.0f) velocityZ = -velocityZ;
    if (z <= -20.0f) velocityZ = -velocityZ;
}

void Smiley::Draw() const {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(x, y, z);
    glRotatef(angleX, 1.0f, 0.0f, 0.0f);
    glRotatef(angleY, 0.0f, 1.0f, 0.0f);
    glRotatef(angleZ, 0.0f, 0.0f, 1.0f);
    glDisable(GL_FOG);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, smileytexture);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);

    // A new quadric every call; without one (out of memory) this ball is
    // simply missing from the frame.
    GLUquadric* quadric = gluNewQuadric();
    if (quadric == nullptr) return;
    gluQuadricTexture(quadric, GL_TRUE);
    gluSphere(quadric, 1.0, 35, 35);
    gluDeleteQuadric(quadric);
}
