// sphere: the vertices of GLU's textured, smoothly shaded sphere (the
// quadric the smiley balls are drawn with), as quad strips from the +z pole
// to the -z pole: the same slices and stacks, positions, normals and
// texture coordinates, in the same order, as GLU sends them.
#pragma once
#include <vector>

struct SphereVertex {
    float normal[3];
    float texcoord[2];
    float position[3];
};

// One quad strip per stack.
std::vector<std::vector<SphereVertex>> TexturedSphere(double radius, int slices, int stacks);
