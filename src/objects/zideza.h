// zideza: one data-centre tower: a translucent, environment-mapped box with a
// garbage panel and three bands of scrolling text panels, and the floor tile
// it stands on. It has no position: the tile it is drawn at places it.
// Depends on rand (layout and animation) and the texture globals (drawing).
#pragma once
#include <cstdint>

// One text or garbage panel: a quad just outside a side, spanning a0..a1
// along it (x on sides 1 and 2, z on sides 0 and 3) and y0..y1 up, its
// texture scrolled down by offset texture heights. band says which of Draw's
// routines draws it: 0 garbage, 1 top text, 2 bottom text, 3 small text.
struct PanelQuad {
    unsigned int texture;
    int band;
    int side;
    float a0, a1, y0, y1, offset;
};

// Side index of a vertical face: 0 = the x = -1 face, 1 = z = -1, 2 = z = +1,
// 3 = x = +1.
class Zideza {
public:
    int8_t floorrotation;    // quarter turns of the floor image, 0 to 3
    int8_t garbageside;      // side carrying the garbage panel, 0 to 3
    float garbagescroll;     // vertical texture offsets, in texture heights,
    bool garbagestream;      //   kept to their fractional part (see Tick)
    float textascroll[4];
    float text2scroll[4];
    float text3scroll[4];
    int32_t textachoice[4];  // nonzero: text1, zero: text2
    int32_t text2choice[4];

    Zideza();
    void Tick();

    // The body (and the render state for it), then the four panel routines.
    void Draw(bool mirrored) const;
    void DrawBody(bool mirrored) const;
    // DrawBody in three parts: the render state for a body (the mirror
    // scale aside), the body's quads, and the state the panels after it
    // expect (unblended, no cube map).
    static void SetBodyState(bool mirrored);
    static void SendBody();
    static void EndBodyState();
    // The panels Draw draws, in its order: at most thirteen.
    int Panels(PanelQuad out[13]) const;
    // A panel's four vertices (with texture coordinates and its normal),
    // inside glBegin(GL_QUADS); and where its corners lie, tile-local.
    static void SendPanel(const PanelQuad& panel);
    static void PanelCorners(const PanelQuad& panel, float corners[4][3]);

    void DrawGarbage() const;
    void DrawTextA() const;
    void DrawText2() const;
    void DrawText3() const;
    void DrawFloor(bool usealpha) const;

private:
    void DrawBand(int band) const;
};
