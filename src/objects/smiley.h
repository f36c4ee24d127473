// smiley: a textured ball that drifts through the box x, y in -5..5,
// z in -20..-10 in front of the fixed viewer, bounces off its walls and spins
// about all three axes. Depends on rand, GLU quadrics and the smiley texture.
#pragma once

class Smiley {
public:
    float x, y, z;                          // centre
    float velocityX, velocityY, velocityZ;  // per 10 ms step
    float angleX, spinX;                    // degrees, degrees per step
    float angleY, spinY;
    float angleZ, spinZ;

    Smiley();
    void Tick();
    void Draw() const;  // loads its own model-view matrix
};
