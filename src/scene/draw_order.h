// draw_order: reorders a list of draws so that draws sharing a key (a texture,
// say) follow one another, without changing the picture. With depth testing
// off, two draws can change places only when they touch no common pixel; so
// each draw carries a conservative screen rectangle, in cells of a 64 x 64
// grid laid over the viewport, and two draws whose rectangles share a cell
// keep their order. Depends on nothing.
#pragma once
#include <cstdint>
#include <vector>

constexpr int kOrderGridCells = 64;  // cells across and down the viewport

struct OrderedDraw {
    uint32_t key;
    uint8_t x0, y0, x1, y1;  // first and last cell covered, inclusive
};

// Fills order with the indices of draws in drawing order: a greedy pass
// that keeps drawing the current key while some draw of that key has no
// earlier, undrawn draw overlapping it, and otherwise moves to the key of the
// earliest undrawn draw. A draw is never moved past an earlier draw it
// overlaps, and the first draw stays first. lookahead bounds how far past
// the earliest undrawn draw one search goes (the work is lookahead times the
// number of key changes).
void OrderByKey(const std::vector<OrderedDraw>& draws, int lookahead, std::vector<int>* order);
