#include "objects/camera.h"

#include <cmath>

#include "util/gl.h"

Camera::Camera()
    : targetX(3.5f), targetY(0.0f), targetZ(10.0f), eyeX(3.5f), eyeY(2.0f), eyeZ(1.0f), speed(0.0f) {}

void Camera::Tick() {
    targetZ += speed;
    eyeZ += speed;
    speed = 0.1f;
    // Left alone, z grows until a step of 0.1 rounds to 0.125 (past 2^20) and
    // later to nothing. Moving both points back by whole field periods shows
    // the same towers, floor and electrons as long as targetZ stays >= 70
    // (every tile row of the window non-negative). Keeping the target in
    // [300, 440) holds eye and target in the one binade [256, 512), so both
    // round each step alike and their 9-unit gap never drifts; the move back
    // from there is exact.
    if (targetZ >= kRebaseAbove) {
        const double periods = std::floor((double(targetZ) - (kRebaseAbove - kFieldPeriod)) / kFieldPeriod);
        targetZ = float(double(targetZ) - periods * kFieldPeriod);
        eyeZ = float(double(eyeZ) - periods * kFieldPeriod);
    }
}

void Camera::LoadMatrix() const {
    gluLookAt(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, 0.0, 1.0, 0.0);
}
