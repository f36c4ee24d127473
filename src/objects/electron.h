// electron: a small glowing square that runs flat over the floor in straight
// runs with random right-angle turns, inside a 40 x 40 square that travels
// with the camera's look-at point. Depends on rand, the camera and the
// electron texture.
#pragma once
#include <cstdint>

class Electron {
public:
    int32_t direction;  // heading: 0 = +x, 1 = +z, 2 = -x, 3 = -z
    float offsetX;      // relative to the camera's targetX
    float offsetZ;      // relative to the camera's targetZ
    float elevation;    // y of the origin; the square lies 0.00001 below it

    Electron();
    void Tick();
    void TranslateMatrix() const;  // to targetX + offsetX, elevation, targetZ + offsetZ
    void Draw() const;
};
