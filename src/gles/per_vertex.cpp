#include "gles/per_vertex.h"

LightingTerms Terms(const LightingModel& m) {
    LightingTerms t;
    for (int i = 0; i < 3; ++i) {
        t.base[i] = m.materialemission[i] + m.materialambient[i] * m.sceneambient[i] + m.materialambient[i] * m.lightambient[i];
        t.diffuse[i] = m.materialdiffuse[i] * m.lightdiffuse[i];
        t.specular[i] = m.materialspecular[i] * m.lightspecular[i];
        t.lightposition[i] = m.lightposition[i];
        t.unlit[i] = pervertex::Clamp01(m.materialemission[i] + m.materialambient[i] * m.sceneambient[i]);
    }
    // The scene's material reflects no specular light (its specular colour
    // is OpenGL's initial black): then the term is 0 whatever the power,
    // and the half vector and the power are not worked out.
    t.shines = m.materialspecular[0] != 0.0f || m.materialspecular[1] != 0.0f || m.materialspecular[2] != 0.0f;
    t.shininess = m.shininess;
    t.directional = m.directional;
    t.alpha = pervertex::Clamp01(m.materialdiffuse[3]);
    t.unlit[3] = t.alpha;
    return t;
}
