// zideza: one data-centre tower: a translucent, environment-mapped box with a
// garbage panel and three bands of scrolling text panels, and the floor tile
// it stands on. It has no position: the tile it is drawn at places it.
// Depends on rand (layout and animation) and the texture globals (drawing).
#pragma once
#include <cstdint>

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

    void Draw(bool mirrored) const;
    // Draw in two halves: the translucent, cube-mapped body (and the render
    // state for it), then the thirteen panels in Draw's order with a run of
    // panels on one texture sent as one primitive: the same pixels, fewer
    // draws. Together they leave Draw's state behind.
    void DrawBody(bool mirrored) const;
    void DrawPanelsGrouped() const;
    void DrawGarbage() const;
    void DrawTextA() const;
    void DrawText2() const;
    void DrawText3() const;
    void DrawFloor(bool usealpha) const;
};
