// camera: the one viewpoint of the tower scene. It glides along +z down the
// aisle at x = 3.5, its eye 2 units up and 9 behind the floor point it looks
// at. Depends on GL/GLU for LoadMatrix.
#pragma once

class Camera {
public:
    float targetX, targetY, targetZ;  // the floor point looked at
    float eyeX, eyeY, eyeZ;
    float speed;                      // units along +z per 10 ms step

    Camera();
    void Tick();
    // Multiplies the view onto the current matrix; selects and loads nothing.
    void LoadMatrix() const;
};

// The tower field repeats every 20 tiles of 7 units along z wherever the tile
// rows are non-negative, so the camera may step back by this much unseen.
constexpr float kFieldPeriod = 140.0f;
// The camera steps back a period whenever targetZ reaches this.
constexpr float kRebaseAbove = 440.0f;
