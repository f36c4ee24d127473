// font: our own upper-case bitmap glyphs on a 5 x 7 grid, drawn in two cuts:
// the read-out face (each cell 2 texels wide, 11 texels high in all, squarish)
// and the bolder menu face (15 texels high, strokes one texel wider).
#pragma once
#include <string>

#include "canvas.h"

struct FontCut {
    int rowheights[7];  // texels per grid row, top first
    int cellwidth;      // texels per grid column
    int embolden;       // extra texels added to the right of every stroke
    int advance;        // texels from one glyph's left edge to the next
    int Height() const {
        int h = 0;
        for (int r : rowheights) h += r;
        return h;
    }
};

constexpr FontCut kReadoutFont = {{2, 2, 1, 1, 1, 2, 2}, 2, 0, 12};
constexpr FontCut kMenuFont = {{2, 2, 2, 3, 2, 2, 2}, 2, 1, 13};

// Draws text with its top-left corner at (x, y); unknown characters are blank.
void DrawText(Canvas& canvas, const FontCut& cut, int x, int y, const std::string& text, Rgb ink);
int TextWidth(const FontCut& cut, const std::string& text);
