/*
 * Draws and measures text on the 5 x 7 glyph grid scaled by a FontCut: each '#' cell becomes a
 * filled rectangle cellwidth plus embolden wide and as tall as its grid row.
 */
#include "font.h"

#include "util/glyphs.h"

void DrawText(Canvas& canvas, const FontCut& cut, int x, int y, const std::string& text, Rgb ink) {
    for (char c : text) {
        // A null glyph draws nothing but x still advances, leaving a gap.
        if (const char* const* rows = GlyphRows(c)) {
            int top = y;
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (rows[row][col] != '#') continue;
                    const int left = x + col * cut.cellwidth;
                    canvas.FillRect(left, top, left + cut.cellwidth - 1 + cut.embolden, top + cut.rowheights[row] - 1, ink);
                }
                top += cut.rowheights[row];
            }
        }
        x += cut.advance;
    }
}

int TextWidth(const FontCut& cut, const std::string& text) {
    if (text.empty()) return 0;
    // The last glyph counts only its drawn width, not its advance: three characters in the
    // read-out cut give 2 × 12 + 5 × 2 + 0 = 34.
    return int(text.size() - 1) * cut.advance + 5 * cut.cellwidth + cut.embolden;
}
