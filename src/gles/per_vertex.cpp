#include "gles/per_vertex.h"

#include <cmath>

namespace {
float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
// max(v, 0), as a comparison: std::fmax is a library call here.
float NotNegative(float v) { return v > 0.0f ? v : 0.0f; }
float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void Normalise(float v[3]) {
    const float length = std::sqrt(Dot(v, v));
    if (length > 0.0f)
        for (int i = 0; i < 3; ++i) v[i] /= length;
}
}  // namespace

void TransformNormal(const float n[9], const float normal[3], float out[3]) {
    for (int row = 0; row < 3; ++row) out[row] = n[row * 3] * normal[0] + n[row * 3 + 1] * normal[1] + n[row * 3 + 2] * normal[2];
}

LightingTerms Terms(const LightingModel& m) {
    LightingTerms t;
    for (int i = 0; i < 3; ++i) {
        t.base[i] = m.materialemission[i] + m.materialambient[i] * m.sceneambient[i] + m.materialambient[i] * m.lightambient[i];
        t.diffuse[i] = m.materialdiffuse[i] * m.lightdiffuse[i];
        t.specular[i] = m.materialspecular[i] * m.lightspecular[i];
        t.lightposition[i] = m.lightposition[i];
        t.unlit[i] = Clamp01(m.materialemission[i] + m.materialambient[i] * m.sceneambient[i]);
    }
    // The scene's material reflects no specular light (its specular colour
    // is OpenGL's initial black): then the term is 0 whatever the power,
    // and the half vector and the power are not worked out.
    t.shines = m.materialspecular[0] != 0.0f || m.materialspecular[1] != 0.0f || m.materialspecular[2] != 0.0f;
    t.shininess = m.shininess;
    t.directional = m.directional;
    t.alpha = Clamp01(m.materialdiffuse[3]);
    t.unlit[3] = t.alpha;
    return t;
}

void LightVertex(const LightingTerms& t, const float eye[3], const float normal[3], float colour[4]) {
    float tolight[3];
    for (int i = 0; i < 3; ++i) tolight[i] = t.directional ? t.lightposition[i] : t.lightposition[i] - eye[i];
    Normalise(tolight);
    const float diffuse = NotNegative(Dot(normal, tolight));
    float specular = 0.0f;
    if (diffuse > 0.0f && t.shines) {
        float half[3] = {tolight[0], tolight[1], tolight[2] + 1.0f};
        Normalise(half);
        specular = std::pow(NotNegative(Dot(normal, half)), t.shininess);
    }
    for (int i = 0; i < 3; ++i) colour[i] = Clamp01(t.base[i] + diffuse * t.diffuse[i] + specular * t.specular[i]);
    colour[3] = t.alpha;
}

void ReflectionVector(const float eye[3], const float normal[3], float r[3]) {
    float u[3] = {eye[0], eye[1], eye[2]};
    Normalise(u);
    const float nu = Dot(normal, u);
    for (int i = 0; i < 3; ++i) r[i] = u[i] - 2.0f * normal[i] * nu;
}
