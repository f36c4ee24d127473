#include "gles/sphere.h"

#include <cmath>

// GLU's sphere: slice i at the angle 2 pi i / slices around z, measured
// from +y towards +x; stack j at the angle pi j / stacks from +z. The
// angles are rounded to float and their sines and cosines kept as floats,
// as GLU keeps them; the poles are exact points. Each strip runs over the
// slices, the upper ring's vertex before the lower's, with s = 1 - i /
// slices and t = 1 - j / stacks.
std::vector<std::vector<SphereVertex>> TexturedSphere(double radius, int slices, int stacks) {
    std::vector<float> sinslice(size_t(slices) + 1), cosslice(size_t(slices) + 1);
    for (int i = 0; i < slices; ++i) {
        const float angle = float(2.0 * M_PI * i / slices);
        sinslice[size_t(i)] = float(std::sin(angle));
        cosslice[size_t(i)] = float(std::cos(angle));
    }
    sinslice[size_t(slices)] = sinslice[0];
    cosslice[size_t(slices)] = cosslice[0];
    std::vector<float> sinstack(size_t(stacks) + 1), cosstack(size_t(stacks) + 1);
    std::vector<float> ringradius(size_t(stacks) + 1), ringz(size_t(stacks) + 1);
    for (int j = 0; j <= stacks; ++j) {
        const float angle = float(M_PI * j / stacks);
        sinstack[size_t(j)] = float(std::sin(angle));
        cosstack[size_t(j)] = float(std::cos(angle));
        ringradius[size_t(j)] = float(radius * std::sin(angle));
        ringz[size_t(j)] = float(radius * std::cos(angle));
    }
    ringradius[0] = 0.0f;
    ringradius[size_t(stacks)] = 0.0f;

    std::vector<std::vector<SphereVertex>> strips;
    for (int j = 0; j < stacks; ++j) {
        std::vector<SphereVertex> strip;
        for (int i = 0; i <= slices; ++i) {
            const size_t a = size_t(i);
            for (const int ring : {j + 1, j}) {
                const size_t r = size_t(ring);
                SphereVertex v;
                v.normal[0] = sinslice[a] * sinstack[r];
                v.normal[1] = cosslice[a] * sinstack[r];
                v.normal[2] = cosstack[r];
                v.texcoord[0] = 1.0f - float(i) / float(slices);
                v.texcoord[1] = 1.0f - float(ring) / float(stacks);
                v.position[0] = ringradius[r] * sinslice[a];
                v.position[1] = ringradius[r] * cosslice[a];
                v.position[2] = ringz[r];
                strip.push_back(v);
            }
        }
        strips.push_back(strip);
    }
    return strips;
}
