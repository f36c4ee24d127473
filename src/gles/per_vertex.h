// per_vertex: OpenGL 1.x's per-vertex equations, on the CPU: the eye-space
// normal, the lit colour of a vertex (one light, one-sided, viewer at
// infinity, no attenuation or spotlight: the scene's use) and the
// reflection-map texture coordinates. Pure arithmetic.
#pragma once
#include <cmath>

struct LightingModel {
    float sceneambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};  // the light model's ambient
    float lightambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float lightdiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float lightspecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float lightposition[3] = {0.0f, 0.0f, 1.0f};  // eye space: a point, or a direction
    bool directional = true;
    float materialambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float materialdiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float materialspecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float materialemission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;
};

// The parts of the lit colour that are the same for every vertex, made
// once for a light and a material: the per-vertex work is then a
// distance, a dot product and a clamp.
struct LightingTerms {
    float base[3];      // e + a_m a_s + a_m a_l
    float diffuse[3];   // d_m d_l
    float specular[3];  // s_m s_l
    bool shines;        // a specular part at all (the material's specular colour is not black)
    float shininess;
    float lightposition[3];
    bool directional;
    float alpha;     // the material's diffuse alpha, clamped
    float unlit[4];  // the colour with the light off: e + a_m a_s, clamped
};
LightingTerms Terms(const LightingModel& model);

// n' = N n, with N the normal matrix (row-major 3x3).
void TransformNormal(const float normalmatrix[9], const float normal[3], float out[3]);

// c = e + a_m a_s + a_m a_l + max(n.L, 0) d_m d_l + [n.L > 0] max(n.h, 0)^s s_m s_l,
// each part clamped to [0, 1]; alpha is the material's diffuse alpha.
// L is the unit vector from the vertex to the light, h = normalise(L + (0, 0, 1)).
void LightVertex(const LightingTerms& terms, const float eye[3], const float normal[3], float colour[4]);

// r = u - 2 n (n . u), u the unit vector from the eye to the vertex.
void ReflectionVector(const float eye[3], const float normal[3], float r[3]);

// The per-vertex functions are defined here, so that the layer's vertex
// loop inlines them (they run for every vertex of every frame).
namespace pervertex {
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
// max(v, 0), as a comparison: std::fmax is a library call here.
inline float NotNegative(float v) { return v > 0.0f ? v : 0.0f; }
inline float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline void Normalise(float v[3]) {
    const float length = std::sqrt(Dot(v, v));
    if (length > 0.0f)
        for (int i = 0; i < 3; ++i) v[i] /= length;
}
}  // namespace pervertex

inline void TransformNormal(const float n[9], const float normal[3], float out[3]) {
    for (int row = 0; row < 3; ++row) out[row] = n[row * 3] * normal[0] + n[row * 3 + 1] * normal[1] + n[row * 3 + 2] * normal[2];
}

inline void LightVertex(const LightingTerms& t, const float eye[3], const float normal[3], float colour[4]) {
    float tolight[3];
    for (int i = 0; i < 3; ++i) tolight[i] = t.directional ? t.lightposition[i] : t.lightposition[i] - eye[i];
    pervertex::Normalise(tolight);
    const float diffuse = pervertex::NotNegative(pervertex::Dot(normal, tolight));
    float specular = 0.0f;
    if (diffuse > 0.0f && t.shines) {
        float half[3] = {tolight[0], tolight[1], tolight[2] + 1.0f};
        pervertex::Normalise(half);
        specular = std::pow(pervertex::NotNegative(pervertex::Dot(normal, half)), t.shininess);
    }
    for (int i = 0; i < 3; ++i) colour[i] = pervertex::Clamp01(t.base[i] + diffuse * t.diffuse[i] + specular * t.specular[i]);
    colour[3] = t.alpha;
}

inline void ReflectionVector(const float eye[3], const float normal[3], float r[3]) {
    float u[3] = {eye[0], eye[1], eye[2]};
    pervertex::Normalise(u);
    const float nu = pervertex::Dot(normal, u);
    for (int i = 0; i < 3; ++i) r[i] = u[i] - 2.0f * normal[i] * nu;
}
