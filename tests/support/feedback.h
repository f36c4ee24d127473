// feedback: captures the vertices that a draw routine sends, with their
// texture coordinates, through GL's feedback mode. An orthographic
// projection over -10..10 on every axis makes the window coordinates map
// straight back to object coordinates (with an identity model-view matrix).
#pragma once
#include <functional>
#include <vector>

struct CapturedVertex {
    float x, y, z;  // object coordinates
    float s, t;     // texture coordinates as GL saw them
};

std::vector<CapturedVertex> CaptureVertices(const std::function<void()>& draw);
