// Tower layout, animation and drawing in immediate mode. Every routine sets
// the state it needs and restores nothing: the director's pass order relies
// on what each one leaves behind.
#include "objects/zideza.h"

#include "assets/texture.h"
#include "objects/quarterturn.h"
#include "util/gl.h"
#include "util/rand.h"

Zideza::Zideza()
    : floorrotation(int8_t(Rand(0, 3))),
      garbageside(int8_t(Rand(0, 3))),
      garbagescroll(0.0f),
      garbagestream(Rand(0, 1) != 0),
      textascroll{0.0f, 0.0f, 0.0f, 0.0f},
      text2scroll{0.0f, 0.0f, 0.0f, 0.0f},
      text3scroll{0.0f, 0.0f, 0.0f, 0.0f},
      textachoice{Rand(0, 1), Rand(0, 1), Rand(0, 1), Rand(0, 1)},
      text2choice{Rand(0, 1), Rand(0, 1), Rand(0, 1), Rand(0, 1)} {}

namespace {
// The panel textures repeat, so only an offset's fractional part reaches the
// picture. Keeping the offsets reduced stops them losing precision over hours;
// both subtractions are exact (Sterbenz), so no step is rounded differently
// from the picture's point of view.
void Rise(float& offset, float step) {
    offset += step;
    if (offset >= 1.0f) offset -= 1.0f;
}
void Sink(float& offset, float step) {
    offset -= step;
    if (offset <= -1.0f) offset += 1.0f;
}
}  // namespace

void Zideza::Tick() {
    if (Rand(0, 200) == 0 || garbagestream) Rise(garbagescroll, 0.04f);
    if (Rand(0, 20) == 0) Rise(textascroll[Rand(0, 3)], 0.02f);
    if (Rand(0, 20) == 0) Sink(text2scroll[Rand(0, 3)], 0.04f);
    if (Rand(0, 20) == 0) Sink(text3scroll[Rand(0, 3)], 0.04f);
}

namespace {
// Where a panel's k-th vertex lies: across[k] along the side, height[k] up.
// The panel sits 0.0001 outside the body so that it is never coplanar with it.
void PanelVertex(const PanelQuad& p, int k, float out[3]) {
    const float d = (p.side == 0 || p.side == 1) ? -1.0001f : 1.0001f;
    const float across[4] = {p.a1, p.a0, p.a0, p.a1};
    const float height[4] = {p.y0, p.y0, p.y1, p.y1};
    if (p.side == 0 || p.side == 3) {
        out[0] = d;
        out[2] = across[k];
    } else {
        out[0] = across[k];
        out[2] = d;
    }
    out[1] = height[k];
}
}  // namespace

// t runs from the offset at the top edge to offset + 1 at the bottom; s from
// 0 at the left to 1 at the right, seen from outside.
void Zideza::SendPanel(const PanelQuad& p) {
    const float s1 = (p.side == 0 || p.side == 2) ? 1.0f : 0.0f;  // s at a1
    const float s0 = 1.0f - s1;                                   // s at a0
    const float s[4] = {s1, s0, s0, s1};
    const float t[4] = {p.offset + 1.0f, p.offset + 1.0f, p.offset, p.offset};
    switch (p.side) {
        case 0: glNormal3f(-1.0f, 0.0f, 0.0f); break;
        case 1: glNormal3f(0.0f, 0.0f, -1.0f); break;
        case 2: glNormal3f(0.0f, 0.0f, 1.0f); break;
        default: glNormal3f(1.0f, 0.0f, 0.0f); break;
    }
    for (int k = 0; k < 4; ++k) {
        float v[3];
        PanelVertex(p, k, v);
        glTexCoord2f(s[k], t[k]);
        glVertex3f(v[0], v[1], v[2]);
    }
}

void Zideza::PanelCorners(const PanelQuad& panel, float corners[4][3]) {
    for (int k = 0; k < 4; ++k) PanelVertex(panel, k, corners[k]);
}

namespace {
// The small panels sit at a height that differs by side.
const float kText3Bottom[4] = {2.0f, 2.0f, 1.0f, 3.0f};

// Body faces: top, bottom, +Z, -Z, +X, -X, each with its normal.
const float kBodyNormals[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
const float kBodyVertices[6][4][3] = {
    {{-1, 5, -1}, {-1, 5, 1}, {1, 5, 1}, {1, 5, -1}},
    {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}},
    {{-1, 5, 1}, {1, 5, 1}, {1, 0, 1}, {-1, 0, 1}},
    {{-1, 5, -1}, {1, 5, -1}, {1, 0, -1}, {-1, 0, -1}},
    {{1, 5, -1}, {1, 5, 1}, {1, 0, 1}, {1, 0, -1}},
    {{-1, 5, -1}, {-1, 5, 1}, {-1, 0, 1}, {-1, 0, -1}},
};
}  // namespace

void Zideza::Draw(bool mirrored) const {
    DrawBody(mirrored);
    DrawGarbage();
    DrawTextA();
    DrawText2();
    DrawText3();
}

void Zideza::DrawBody(bool mirrored) const {
    SetBodyState(mirrored);
    if (mirrored) glScalef(1.0f, -1.0f, 1.0f);  // hang the reflection below y = 0
    SendBody();
    EndBodyState();
}

void Zideza::SetBodyState(bool mirrored) {
    glDisable(GL_FOG);  // towers are never fogged
    // Components above 1 are meant: the lit colour is clamped by GL.
    const GLfloat material[4] = {1.0f, 2.0f, 5.0f, mirrored ? 0.5f : 0.2f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The default cube map: its parameters are set here and nowhere else.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
}

void Zideza::SendBody() {
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        glNormal3fv(kBodyNormals[f]);
        for (int v = 0; v < 4; ++v) glVertex3fv(kBodyVertices[f][v]);
    }
    glEnd();
}

void Zideza::EndBodyState() {
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_CUBE_MAP);
}

int Zideza::Panels(PanelQuad out[13]) const {
    int count = 0;
    if (garbageside >= 0 && garbageside <= 3)
        out[count++] = {garbage, 0, garbageside, -0.5f, 0.5f, 2.0f, 4.0f, garbagescroll};
    for (int side = 0; side < 4; ++side)
        out[count++] = {textachoice[side] ? text1 : text2, 1, side, 0.0f, 1.0f, 4.0f, 5.0f, textascroll[side]};
    for (int side = 0; side < 4; ++side)
        out[count++] = {text2choice[side] ? text1 : text2, 2, side, 0.0f, 1.0f, 0.0f, 1.0f, text2scroll[side]};
    for (int side = 0; side < 4; ++side)
        out[count++] = {text3, 3, side, 0.5f, 1.0f, kText3Bottom[side], kText3Bottom[side] + 0.5f, text3scroll[side]};
    return count;
}

void Zideza::DrawGarbage() const {
    PanelQuad panels[13];
    const int count = Panels(panels);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, garbage);  // bound even when no side carries it
    glBegin(GL_QUADS);
    if (count > 0 && panels[0].band == 0) SendPanel(panels[0]);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void Zideza::DrawTextA() const { DrawBand(1); }
void Zideza::DrawText2() const { DrawBand(2); }
void Zideza::DrawText3() const { DrawBand(3); }

// One text routine: its four panels, each bound and sent as a primitive of
// its own, with texturing on only for them.
void Zideza::DrawBand(int band) const {
    PanelQuad panels[13];
    const int count = Panels(panels);
    glEnable(GL_TEXTURE_2D);
    for (int k = 0; k < count; ++k) {
        if (panels[k].band != band) continue;
        glBindTexture(GL_TEXTURE_2D, panels[k].texture);
        glBegin(GL_QUADS);
        SendPanel(panels[k]);
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}

void Zideza::DrawFloor(bool usealpha) const {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, usealpha ? floortexturealpha : floortexture);

    static const float kCorners[4][3] = {{-3.5f, -0.0001f, -3.5f}, {-3.5f, -0.0001f, 3.5f},
                                         {3.5f, -0.0001f, 3.5f}, {3.5f, -0.0001f, -3.5f}};
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    if (floorrotation >= 0 && floorrotation <= 3) {
        for (int v = 0; v < 4; ++v) {
            glTexCoord2fv(kQuarterTurnTexCoords[floorrotation][v]);
            glVertex3fv(kCorners[v]);
        }
    }
    glEnd();
}
