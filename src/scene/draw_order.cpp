#include "scene/draw_order.h"

#include <cstddef>

namespace {
// Cells already claimed by draws passed over in this search: a word per
// column, a bit in it per row. Columns rather than rows because the draws
// are about twice as tall as wide in cells, so a test or a claim touches
// about half as many words.
class CellMask {
public:
    CellMask() { Clear(); }
    void Clear() {
        for (uint64_t& column : columns_) column = 0;
    }
    bool Touches(const OrderedDraw& d, uint64_t rows) const {
        uint64_t touched = 0;
        for (int x = d.x0; x <= d.x1; ++x) touched |= columns_[x] & rows;
        return touched != 0;
    }
    void Claim(const OrderedDraw& d, uint64_t rows) {
        for (int x = d.x0; x <= d.x1; ++x) columns_[x] |= rows;
    }
    // The bits of the rows a draw covers.
    static uint64_t Rows(const OrderedDraw& d) {
        const uint64_t upto = d.y1 >= 63 ? ~uint64_t(0) : (uint64_t(1) << (d.y1 + 1)) - 1;
        return upto & ~((uint64_t(1) << d.y0) - 1);
    }

private:
    uint64_t columns_[kOrderGridCells];
};
}  // namespace

void OrderByKey(const std::vector<OrderedDraw>& draws, int lookahead, std::vector<int>* order) {
    const int n = int(draws.size());
    order->clear();
    order->reserve(draws.size());
    // The undrawn draws as a list in their original order, and how many of
    // each key are still undrawn, so that a search stops once it has met
    // them all.
    std::vector<int> next(draws.size());
    std::vector<uint64_t> rows(draws.size());  // each draw's rows, made once
    for (int i = 0; i < n; ++i) {
        next[i] = i + 1;
        rows[i] = CellMask::Rows(draws[i]);
    }
    std::vector<uint32_t> keys;
    std::vector<int> keyindex(draws.size()), undrawn;
    for (int i = 0; i < n; ++i) {
        std::size_t k = 0;
        while (k < keys.size() && keys[k] != draws[i].key) ++k;
        if (k == keys.size()) {
            keys.push_back(draws[i].key);
            undrawn.push_back(0);
        }
        keyindex[i] = int(k);
        ++undrawn[k];
    }
    int head = 0;
    CellMask passed;
    while (head < n) {
        const int key = keyindex[head];
        passed.Clear();
        int* link = &head;
        int ahead = undrawn[key];  // undrawn draws of this key not yet met
        int seen = 0;
        for (int i = head; i < n && ahead > 0 && seen < lookahead; i = next[i], ++seen) {
            const bool samekey = keyindex[i] == key;
            ahead -= samekey;
            if (samekey && !passed.Touches(draws[i], rows[i])) {
                order->push_back(i);
                --undrawn[key];
                *link = next[i];  // unlink: the link before i now skips it
            } else {
                passed.Claim(draws[i], rows[i]);
                link = &next[i];
            }
        }
    }
}
