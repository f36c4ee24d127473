// glyphs: our own bitmap font (upper case, digits, a few signs), each glyph on a 5 x 7 grid with
// square corners, for the look of an old terminal read-out. The art generator
// draws the read-out pictures with it and the settings dialog its button.
#pragma once

constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;

// The glyph's rows, top first, '#' for ink; nullptr for a character it lacks.
const char* const* GlyphRows(char c);
